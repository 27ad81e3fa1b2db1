#pragma once
// A press-and-hold button: reports down, up and, while held, pressed every frame.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

class QVNButtons : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler,
                   public engine::ISubmitHandler {
  public:
    enum class ButtonType { Up = 0, Down = 1, Pressed = 2 };

    static inline engine::Event<ButtonType> OnGotActionFromButton;

    bool isContinuous = false;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
    void OnSubmit(engine::BaseEventData& data) override;
    void Update() override;

  private:
    bool _isKeyPressed = false;
    // Nothing turns it on, so continuous presses are never reported.
    bool _isTouchEnabled = false;
};
