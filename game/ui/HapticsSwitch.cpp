/*
 * The on/off state lives in engine::Haptics and no copy is kept here; Show reads it afresh on
 * enable and after each tap. The button's listener is added on enable and removed on disable, so
 * the two stay paired.
 */
#include "game/ui/HapticsSwitch.h"

#include "engine/haptics/Haptics.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void HapticsSwitch::OnEnable() {
    if (engine::Button* button = GetComponent<engine::Button>())
        button->onClick.AddListener(this, &HapticsSwitch::CbOnClicked);
    Show();
}

void HapticsSwitch::OnDisable() {
    if (engine::Button* button = GetComponent<engine::Button>())
        button->onClick.RemoveListener(this, &HapticsSwitch::CbOnClicked);
}

void HapticsSwitch::CbOnClicked() {
    // Flipped before Show, which reads the new state.
    engine::Haptics::SetEnabled(!engine::Haptics::enabled());
    Show();
    // A taste of what was switched on.
    engine::Haptics::Pulse(engine::Haptics::Strength::Light);
}

void HapticsSwitch::Show() {
    if (_text) _text->SetText(engine::Haptics::enabled() ? "VIBRATION ON" : "VIBRATION OFF");
}
