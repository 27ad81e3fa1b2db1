/*
 * Turns pointer callbacks into reports on OnGotActionFromButton. That event is static and carries
 * only the ButtonType, so a listener hears every button and cannot tell which one reported.
 */
#include "game/toolkit/QVNButtons.h"

void QVNButtons::OnPointerDown(engine::PointerEventData&) {
    _isKeyPressed = true;
    if (!isContinuous) OnGotActionFromButton.Raise(ButtonType::Down);
}

void QVNButtons::OnPointerUp(engine::PointerEventData&) {
    _isKeyPressed = false;
    OnGotActionFromButton.Raise(ButtonType::Up);
}

// Up is raised here even without a press before it, and again after a release inside the button,
// so listeners must accept repeated Up reports.
void QVNButtons::OnPointerExit(engine::PointerEventData&) {
    _isKeyPressed = false;
    OnGotActionFromButton.Raise(ButtonType::Up);
}

void QVNButtons::OnPointerEnter(engine::PointerEventData&) {}
void QVNButtons::OnSubmit(engine::BaseEventData&) {}

void QVNButtons::Update() {
    if (_isKeyPressed && isContinuous && _isTouchEnabled) OnGotActionFromButton.Raise(ButtonType::Pressed);
}
