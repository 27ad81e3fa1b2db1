#pragma once
// The vibration switch of the settings, beside the sound one: a tap on the button of the same
// object turns the haptics of the hits on or off, and the label says which.
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class HapticsSwitch : public engine::Component {
  public:
    engine::Text* _text = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void CbOnClicked();
    // The label as the setting stands.
    void Show();
};
