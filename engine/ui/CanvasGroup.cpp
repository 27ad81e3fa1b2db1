/*
 * Works out, for a UI object, what the enabled groups on it and above it add up to. The static
 * queries walk the parents through ForGroups on each call, while CanvasGroupsAbove keeps the list
 * of groups it found and walks again only for another object or a new structure version. The
 * setters bump the shared change counter before storing a value that can turn an interactable
 * answer, so cached results can be checked against it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Calls fn for every enabled group from `go` upwards until a group that ignores its parents.
template <typename F>
void ForGroups(const GameObject* go, F fn) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        // Controls ask this every frame, for every object above them: the kinds stored at attach.
        if (!t->gameObject()->MayHave(ComponentKind::CanvasGroup)) continue;
        bool stop = false;
        for (const auto& c : t->gameObject()->components()) {
            if (!c->Is(ComponentKind::CanvasGroup)) continue;
            auto* g = static_cast<const CanvasGroup*>(c.get());
            if (!g->enabled()) continue;
            fn(*g);
            stop = stop || g->ignoreParentGroups();
        }
        // Tested only after the object's last component, so two groups on one object both count,
        // whichever comes first.
        if (stop) return;
    }
}
}  // namespace

void CanvasGroup::SetAlpha(float a) {
    const float clamped = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
    // Only crossing zero matters to InteractableAt: 1 to 0.5 leaves the counter alone, 0.5 to 0
    // bumps it.
    if ((clamped > 0.0f) != (alpha_ > 0.0f)) InteractionChanged();
    alpha_ = clamped;
}

void CanvasGroup::SetInteractable(bool v) {
    if (v != interactable_) InteractionChanged();
    interactable_ = v;
}

void CanvasGroup::SetIgnoreParentGroups(bool v) {
    if (v != ignoreParentGroups_) InteractionChanged();
    ignoreParentGroups_ = v;
}

float CanvasGroup::AlphaAt(const GameObject* go) {
    float a = 1.0f;
    // Groups at 0.5 on the object and 0.5 on its parent give 0.25; no groups, or a null object,
    // give 1.
    ForGroups(go, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject* go) {
    bool v = true;
    ForGroups(go, [&](const CanvasGroup& g) { v = v && g.interactable() && g.alpha() > 0.0f; });
    return v;
}

void CanvasGroupsAbove::Find(const GameObject* go) {
    for_ = go;
    seen_ = GameObject::structureVersion();
    count_ = 0;
    tooMany_ = false;
    int level = 0;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent(), ++level) {
        if (!t->gameObject()->MayHave(ComponentKind::CanvasGroup)) continue;
        // Disabled groups are stored too, since enabled() is tested at each ask.
        for (const auto& c : t->gameObject()->components()) {
            const Component& comp = *c;
            if (!comp.Is(ComponentKind::CanvasGroup)) continue;
            if (count_ == kMaxGroups) {
                // A ninth group makes the partial list useless; the flag sends every ask to the
                // full walk until the next Find.
                tooMany_ = true;
                return;
            }
            found_[static_cast<size_t>(count_++)] = {static_cast<const CanvasGroup*>(&comp), level};
        }
    }
}

bool CanvasGroupsAbove::InteractableAt(const GameObject* go) {
    if (go != for_ || seen_ != GameObject::structureVersion() || !for_) Find(go);
    if (tooMany_) return CanvasGroup::InteractableAt(go);
    // As ForGroups: every enabled group of a level counts, and a level with one that ignores its
    // parents is the last.
    bool v = true;
    // The inner loop moves i on. Find stores outwards, so groups of one level are adjacent: levels
    // 0, 0, 2 take two passes.
    for (int i = 0; i < count_;) {
        const int level = found_[static_cast<size_t>(i)].level;
        bool stop = false;
        for (; i < count_ && found_[static_cast<size_t>(i)].level == level; ++i) {
            const CanvasGroup& g = *found_[static_cast<size_t>(i)].group;
            if (!g.enabled()) continue;
            v = v && g.interactable() && g.alpha() > 0.0f;
            stop = stop || g.ignoreParentGroups();
        }
        if (stop) break;
    }
    return v;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* go) {
    bool v = true;
    ForGroups(go, [&](const CanvasGroup& g) { v = v && g.catchesTaps(); });
    return v;
}

}  // namespace engine
