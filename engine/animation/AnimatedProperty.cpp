#include "engine/animation/AnimatedProperty.h"

#include <deque>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// A deque keeps entries in place, so the pointers Find hands out stay good.
std::deque<AnimatedProperty>& Table() {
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

void RegisterVectorChannels(const char* prefix, Vector3 (*read)(const Transform&),
                            void (*write)(Transform&, const Vector3&)) {
    static const char* const kAxes[] = {".x", ".y", ".z"};
    for (int axis = 0; axis < 3; ++axis) {
        Put("Transform", std::string(prefix) + kAxes[axis],
            [read, axis](GameObject& go, float& out) {
                out = read(*go.transform())[axis];
                return true;
            },
            [read, write, axis](GameObject& go, float v) {
                Vector3 value = read(*go.transform());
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
        Put("Transform", kEuler[axis],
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
    Put("GameObject", "active",
        [](GameObject& go, float& out) {
            out = go.activeSelf() ? 1.0f : 0.0f;
            return true;
        },
        [](GameObject& go, float v) {
            const bool on = v > 0.5f;
            if (go.activeSelf() != on) go.SetActive(on);
        },
        -1);
}

void EnsureBuiltIns() {
    static const bool done = [] {
        RegisterBuiltIns();
        return true;
    }();
    (void)done;
}

}  // namespace

namespace AnimatedProperties {

void Register(std::string type, std::string property, std::function<bool(GameObject&, float&)> get,
              std::function<void(GameObject&, float)> set) {
    EnsureBuiltIns();
    Put(std::move(type), std::move(property), std::move(get), std::move(set), -1);
}

const AnimatedProperty* Find(std::string_view type, std::string_view property) {
    EnsureBuiltIns();
    return Lookup(type, property);
}

}  // namespace AnimatedProperties

}  // namespace engine
