#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool v) {
    interactable_ = v;
    if (!v) pointerDown_ = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && groupsAbove_.InteractableAt(gameObject());
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    // The tint is applied every frame: the object's own graphic is looked up again only when its
    // components change.
    const GameObject* go = gameObject();
    if (!ownGraphicKnown_ || ownGraphicVersion_ != go->componentsVersion()) {
        ownGraphic_ = go->GetComponent<Graphic>();
        ownGraphicVersion_ = go->componentsVersion();
        ownGraphicKnown_ = true;
    }
    return ownGraphic_;
}

void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
    ApplyTint();
}

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_ && pointerInside_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyTint() {
    tintKept_ = false;
    if (transition_ != Transition::ColorTint) return;
    const unsigned structure = GameObject::structureVersion();
    const unsigned groupChanges = CanvasGroup::interactionChanges();
    Graphic* g = targetGraphic();
    // Only an active control keeps its tint: one applied while inactive is applied again.
    tintKept_ = isActiveAndEnabled();
    tinted_ = g;
    tintStructure_ = structure;
    tintGroupChanges_ = groupChanges;
    if (!g) return;
    Color c = colors_.normalColor;
    switch (currentState()) {
        case State::Normal:
            c = colors_.normalColor;
            break;
        case State::Highlighted:
            c = colors_.highlightedColor;
            break;
        case State::Pressed:
            c = colors_.pressedColor;
            break;
        case State::Disabled:
            c = colors_.disabledColor;
            break;
    }
    tintWritten_ = c * colors_.colorMultiplier;
    g->CrossFadeColor(tintWritten_);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyTint();
}

void Selectable::Awake() {
    ApplyTint();
}
void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    tintKept_ = false;
    pointerDown_ = false;
    pointerInside_ = false;
    if (transition_ == Transition::ColorTint)
        if (Graphic* g = targetGraphic()) g->CrossFadeColor(colors_.normalColor * colors_.colorMultiplier);
}

void Selectable::LateUpdate() {
    // The same objects and components (so the same graphic and groups), no group changed what it
    // allows, and nobody else tinted the graphic since: the tint would come out the same.
    if (tintKept_ && tintStructure_ == GameObject::structureVersion() &&
        tintGroupChanges_ == CanvasGroup::interactionChanges() &&
        (!tinted_ || tinted_->tint() == tintWritten_))
        return;
    ApplyTint();
}

}  // namespace engine
