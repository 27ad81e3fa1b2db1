#pragma once
// Plays an effect whenever the button on the same object is tapped.
#include "engine/scene/Component.h"
#include "game/audio/SoundNames.h"

class ButtonSoundScript : public engine::Component {
  public:
    SFXSoundNames _ButtonSound = SFXSoundNames::NONE;

    void OnEnable() override;
    void OnDisable() override;
    void OnButtonClickedSFXSound();
};
