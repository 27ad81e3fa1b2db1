#pragma once
// Settings for a whole subtree of UI elements: an alpha that multiplies everything drawn under it,
// whether the controls under it can be used, and whether its elements catch taps at all (with
// blocksRaycasts off, a tap passes through them to whatever lies below). Nested groups multiply
// their alphas and combine their flags, up to a group that ignores its parents. A group at alpha 0
// is invisible, and what cannot be seen takes no taps: nothing under it is interactable or catches
// taps (a child group that ignores its parents can still show and catch them).
#include <array>
#include <atomic>

#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup final : public Component, public ComponentKindTag<ComponentKind::CanvasGroup> {
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v);

    // Not invisible, and letting taps reach the elements under it.
    bool catchesTaps() const { return blocksRaycasts_ && alpha_ > 0.0f; }

    // The combined effect of the enabled groups on `go` and above.
    static float AlphaAt(const GameObject* go);
    static bool InteractableAt(const GameObject* go);
    static bool BlocksRaycastsAt(const GameObject* go);

    // Counts, over every group, the changes that can turn InteractableAt's answer: enabling or
    // disabling, interactable, ignoreParentGroups, and alpha reaching or leaving 0. Controls keep
    // their tint while it and GameObject::structureVersion() stay the same.
    static unsigned interactionChanges() { return interactionChanges_.load(std::memory_order_relaxed); }

    void OnEnable() override { InteractionChanged(); }
    void OnDisable() override { InteractionChanged(); }

  private:
    static void InteractionChanged() { interactionChanges_.fetch_add(1, std::memory_order_relaxed); }
    static inline std::atomic<unsigned> interactionChanges_{0};

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// The groups on an object and above it, kept for a control that asks every frame: found again only
// after an object anywhere changed parent or components (GameObject::structureVersion); their
// settings are read at every ask, so the answers are InteractableAt's.
class CanvasGroupsAbove {
  public:
    bool InteractableAt(const GameObject* go);

  private:
    void Find(const GameObject* go);

    struct Found {
        const CanvasGroup* group;
        int level;  // 0 on the object itself, 1 on its parent, ...
    };
    static constexpr int kMaxGroups = 8;
    std::array<Found, kMaxGroups> found_{};
    int count_ = 0;
    bool tooMany_ = false;  // more than kMaxGroups: asked through the walk
    const GameObject* for_ = nullptr;
    unsigned seen_ = 0;
};

}  // namespace engine
