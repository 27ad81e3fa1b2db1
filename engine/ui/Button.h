#pragma once
// A button: its onClick listeners run when a pointer goes down and up on it while it is usable, or
// when it is submitted from the keyboard while selected.
//
//   button->onClick.AddListener(this, &HudScreen::CbOnUpgradeButtonLicked);
//   button->SetInteractable(price <= coins);
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    UIEvent<> onClick;

    // Runs the listeners as a tap would, when usable.
    void Press();

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
};

}  // namespace engine
