/*
 * Holds one program-wide table that maps a type name and a property name to a getter and a setter
 * for a float on a GameObject. Both public calls fill in the built-in entries before they do
 * anything else, so later registrations can replace a built-in. Every entry goes in through Put,
 * and Lookup finds it by a linear scan. Entries are overwritten in place and none is removed, so a
 * pointer from Find also sees functions registered after it was handed out.
 */
#include "engine/animation/AnimatedProperty.h"

#include <deque>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// A deque keeps entries in place, so the pointers Find hands out stay good.
std::deque<AnimatedProperty>& Table() {
    // Built on first use, so a Register call made during static initialization finds a constructed
    // table.
    static std::deque<AnimatedProperty> table;
    return table;
}

AnimatedProperty* Lookup(std::string_view type, std::string_view property) {
    for (AnimatedProperty& p : Table())
        if (p.type == type && p.property == property) return &p;
    return nullptr;
}

void Put(std::string type, std::string property, std::function<bool(GameObject&, float&)> get,
         std::function<void(GameObject&, float)> set, int eulerAxis) {
    // The lookup has to come before the strings are moved into a new entry.
    AnimatedProperty* p = Lookup(type, property);
    if (!p) {
        Table().push_back({});
        p = &Table().back();
        p->type = std::move(type);
        p->property = std::move(property);
    }
    p->get = std::move(get);
    p->set = std::move(set);
    p->eulerAxis = eulerAxis;
}

// Makes three float channels out of a whole-vector getter and setter: writing "localPosition.y"
// reads the vector, changes index 1 and writes all three back.
void RegisterVectorChannels(const char* prefix, Vector3 (*read)(const Transform&),
                            void (*write)(Transform&, const Vector3&)) {
    static const char* const kAxes[] = {".x", ".y", ".z"};
    for (int axis = 0; axis < 3; ++axis) {
        Put(
            "Transform", std::string(prefix) + kAxes[axis],
            [read, axis](GameObject& go, float& out) {
                out = read(*go.transform())[axis];
                return true;
            },
            [read, write, axis](GameObject& go, float v) {
                Vector3 value = read(*go.transform());
                // A curve that holds its value causes no write to the transform.
                if (value[axis] == v) return;
                value[axis] = v;
                write(*go.transform(), value);
            },
            -1);
    }
}

void RegisterBuiltIns() {
    RegisterVectorChannels(
        "localPosition", [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); });
    RegisterVectorChannels(
        "localScale", [](const Transform& t) { return t.localScale(); },
        [](Transform& t, const Vector3& v) { t.SetLocalScale(v); });
    // Euler channels are gathered per object by the animator and written as one rotation; one
    // alone, as here, changes only its own angle.
    static const char* const kEuler[] = {"localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z"};
    for (int axis = 0; axis < 3; ++axis) {
        // Passing the axis as eulerAxis sends these entries through the animator's shared rotation
        // instead of their own setter.
        Put(
            "Transform", kEuler[axis],
            [axis](GameObject& go, float& out) {
                out = go.transform()->localEulerAngles()[axis];
                return true;
            },
            [axis](GameObject& go, float v) {
                Vector3 e = go.transform()->localEulerAngles();
                e[axis] = v;
                go.transform()->SetLocalEulerAngles(e);
            },
            axis);
    }
    // A UI element's transform answers to both names.
    const size_t transformEntries = Table().size();
    // The count is fixed before the loop because Put appends to this same table: entries 0 to 8
    // are copied and the new ones are not visited.
    for (size_t i = 0; i < transformEntries; ++i) {
        const AnimatedProperty copy = Table()[i];
        Put("RectTransform", copy.property, copy.get, copy.set, copy.eulerAxis);
    }
    Put(
        "GameObject", "active",
        [](GameObject& go, float& out) {
            out = go.activeSelf() ? 1.0f : 0.0f;
            return true;
        },
        [](GameObject& go, float v) {
            // A blend from 0 to 1 switches the object on once it passes halfway; exactly 0.5 is
            // still off.
            const bool on = v > 0.5f;
            if (go.activeSelf() != on) go.SetActive(on);
        },
        -1);
}

// Returns a reference, so the same helper reads and writes; an index other than 0, 1 or 2 means
// alpha.
float& Channel(Color& c, int i) {
    return i == 0 ? c.r : (i == 1 ? c.g : (i == 2 ? c.b : c.a));
}

void RegisterEngineComponents() {
    static const char* const kAnchored[] = {"anchoredPosition.x", "anchoredPosition.y"};
    for (int axis = 0; axis < 2; ++axis) {
        Put(
            "RectTransform", kAnchored[axis],
            [axis](GameObject& go, float& out) {
                // Without a rect transform the getter leaves `out` alone and returns false, and
                // the animator then makes no slot for the curve.
                const RectTransform* rt = GetRectTransform(&go);
                if (rt) out = rt->anchoredPosition()[axis];
                return rt != nullptr;
            },
            [axis](GameObject& go, float v) {
                RectTransform* rt = GetRectTransform(&go);
                if (!rt) return;
                Vector2 a = rt->anchoredPosition();
                if (a[axis] == v) return;
                a[axis] = v;
                rt->SetAnchoredPosition(a);
            },
            -1);
    }
    Put(
        "CanvasGroup", "alpha",
        [](GameObject& go, float& out) {
            const CanvasGroup* g = go.GetComponent<CanvasGroup>();
            if (g) out = g->alpha();
            return g != nullptr;
        },
        [](GameObject& go, float v) {
            if (CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && g->alpha() != v) g->SetAlpha(v);
        },
        -1);
    // An image's or a text's colour, under the name of either.
    static const char* const kChannels[] = {"color.r", "color.g", "color.b", "color.a"};
    for (const char* type : {"Graphic", "Image", "Text"}) {
        for (int c = 0; c < 4; ++c) {
            Put(
                type, kChannels[c],
                [c](GameObject& go, float& out) {
                    const Graphic* g = go.GetComponent<Graphic>();
                    if (g) {
                        Color color = g->color();
                        out = Channel(color, c);
                    }
                    return g != nullptr;
                },
                [c](GameObject& go, float v) {
                    Graphic* g = go.GetComponent<Graphic>();
                    if (!g) return;
                    Color color = g->color();
                    // SetColor runs only when this channel differs, and the other three keep the
                    // values just read.
                    if (Channel(color, c) == v) return;
                    Channel(color, c) = v;
                    g->SetColor(color);
                },
                -1);
        }
    }
    for (const char* type : {"Renderer", "MeshRenderer"}) {
        Put(
            type, "enabled",
            [](GameObject& go, float& out) {
                const Renderer* r = go.GetComponent<Renderer>();
                if (r) out = r->enabled() ? 1.0f : 0.0f;
                return r != nullptr;
            },
            [](GameObject& go, float v) {
                Renderer* r = go.GetComponent<Renderer>();
                // Compared as on or off, so a curve moving from 0.6 to 0.9 does not call
                // SetEnabled on an enabled renderer.
                if (r && r->enabled() != (v > 0.5f)) r->SetEnabled(v > 0.5f);
            },
            -1);
    }
}

void EnsureBuiltIns() {
    // The static's initializer runs once, on the first call. The registration in it must go
    // through Put: AnimatedProperties::Register would enter this initialization again while it is
    // still running.
    static const bool done = [] {
        RegisterBuiltIns();
        RegisterEngineComponents();
        return true;
    }();
    (void)done;
}

}  // namespace

namespace AnimatedProperties {

void Register(std::string type, std::string property, std::function<bool(GameObject&, float&)> get,
              std::function<void(GameObject&, float)> set) {
    EnsureBuiltIns();
    // Entries added here are ordinary channels with no Euler axis. Replacing a "Transform" entry
    // leaves its "RectTransform" copy as it was.
    Put(std::move(type), std::move(property), std::move(get), std::move(set), -1);
}

const AnimatedProperty* Find(std::string_view type, std::string_view property) {
    EnsureBuiltIns();
    return Lookup(type, property);
}

}  // namespace AnimatedProperties

}  // namespace engine
