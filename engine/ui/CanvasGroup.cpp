#include "engine/ui/CanvasGroup.h"

#include <typeinfo>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Calls fn for every enabled group from `go` upwards until a group that ignores its parents.
template <typename F>
void ForGroups(const GameObject* go, F fn) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject()->components()) {
            // Controls ask this every frame, for every object above them: a type test, not a cast
            // (the class is final).
            const Component& comp = *c;
            if (typeid(comp) != typeid(CanvasGroup)) continue;
            auto* g = static_cast<const CanvasGroup*>(&comp);
            if (!g->enabled()) continue;
            fn(*g);
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject* go) {
    float a = 1.0f;
    ForGroups(go, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject* go) {
    bool v = true;
    ForGroups(go, [&](const CanvasGroup& g) { v = v && g.interactable() && g.alpha() > 0.0f; });
    return v;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* go) {
    bool v = true;
    ForGroups(go, [&](const CanvasGroup& g) { v = v && g.catchesTaps(); });
    return v;
}

}  // namespace engine
