#pragma once
// The row of buttons under the HUD that open the item selection panel: bats, balls, avatars and
// settings. The first tap slides the panel open on that button's list, a tap on another button
// switches lists, a second tap on the same button closes it. It also writes the panel's heading,
// highlights the selected button and holds the sound toggle with its stored setting.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"
#include "game/ui/UiButtonObjectContainer.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class HudScreen;

class UiButtonSelection : public engine::Component {
  public:
    // Settings.
    engine::Color _SelctedIconColor = engine::Color::white();
    engine::Color _DeSelcteduIconColor = engine::Color::white();
    std::vector<UiButtonObjectContainer> _UiButtonObjectContainerList;
    engine::Ref<HudScreen> _HudScreen;
    engine::Sprite _SoundOffSprite;
    engine::Ref<engine::Image> _SoundImage;
    engine::Ref<engine::Text> _textSound;
    engine::Ref<engine::Text> _textPanelHeading;

    // Working state the HUD resets.
    engine::Ref<engine::GameObject> _CurrSelctedObejct;
    bool mIsButtonSlected = false;

    // Bound to each button of the bar, with the button's own object.
    void CbOnBatSelectionClicked(engine::GameObject* _BatSelectionHUD);
    void OpenPanel(engine::GameObject* button);
    // The bat list for a level-up.
    void OpenBatanel();
    void OnPanelClose();
    void DeselctAllButton();
    void SelectButton(engine::GameObject* button);
    void DeSelectButton(engine::GameObject* button);
    std::string GteFinalHeadingText(const UiButtonObjectContainer& entry) const;

    // Bound to the sound button.
    void CbOnSloundButtonCliked();
    // The stored sound setting: 1 on, anything else off; 1 when nothing is stored.
    int GetSoundPrefsKey() const;
    void UpdateSoundSprite();

    void Awake() override;
};
