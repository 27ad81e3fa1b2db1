#pragma once
// Base of the controls (Button, Slider): whether it can be used, and the colour tint its target
// graphic shows for each state. A control is usable when it is interactable itself and every
// canvas group above it allows interaction.
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1.0f);
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1.0f);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    float colorMultiplier = 1.0f;
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
  public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Interactable, active and enabled, and allowed by the canvas groups above.
    bool IsInteractable() const;

    Transition transition() const { return transition_; }
    void SetTransition(Transition t) {
        transition_ = t;
        tintKept_ = false;
    }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c) {
        colors_ = c;
        tintKept_ = false;
    }
    // The graphic that shows the tint; the Graphic on the same object when not set.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);

    State currentState() const;
    bool isPointerDown() const { return pointerDown_; }
    bool isPointerInside() const { return pointerInside_; }

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Keeps the tint in step with the state (canvas groups can change it from outside); does nothing
    // while nothing the tint depends on has changed.
    void LateUpdate() override;

  protected:
    void ApplyTint();

  private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    // The Graphic on this object, as found at componentsVersion ownGraphicVersion_.
    mutable Graphic* ownGraphic_ = nullptr;
    mutable unsigned ownGraphicVersion_ = 0;
    mutable bool ownGraphicKnown_ = false;
    mutable CanvasGroupsAbove groupsAbove_;
    // What the last ApplyTint wrote, and the counters it read under. The state's own inputs (the
    // pointer, interactable, colours, transition, target) apply the tint again or drop this.
    Graphic* tinted_ = nullptr;
    Color tintWritten_;
    unsigned tintStructure_ = 0;
    unsigned tintGroupChanges_ = 0;
    bool tintKept_ = false;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

}  // namespace engine
