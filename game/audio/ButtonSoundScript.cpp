/*
 * Listens to the button's click only while the component is enabled, and passes each click to the
 * shared audio handler as a one-shot effect; without a button or a handler nothing happens.
 */
#include "game/audio/ButtonSoundScript.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioHandler.h"

void ButtonSoundScript::OnEnable() {
    if (engine::Button* button = GetComponent<engine::Button>())
        button->onClick.AddListener(this, &ButtonSoundScript::OnButtonClickedSFXSound);
}

void ButtonSoundScript::OnDisable() {
    if (engine::Button* button = GetComponent<engine::Button>())
        button->onClick.RemoveListener(this, &ButtonSoundScript::OnButtonClickedSFXSound);
}

void ButtonSoundScript::OnButtonClickedSFXSound() {
    if (AudioHandler* audio = AudioHandler::SharedInstance()) audio->PlaySFxSound(_ButtonSound, false);
}
