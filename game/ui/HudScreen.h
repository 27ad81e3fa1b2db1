#pragma once
// The between-rounds screen: the upper and lower HUD, the middle panel, the two layers of the item
// selection panel, and the upgrade panel with its parameter tabs. It slides the panels with the
// round, opens and closes the selection panel for the lower button bar (moving the camera and the
// batsman's idle with it) and buys upgrades. Its object carries the canvas group that hides the
// whole HUD during a level-up until the new bat unlocks.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "game/data/ParameterType.h"
#include "game/round/GameManager.h"
#include "game/ui/LowerButtonInfoContainer.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class UiButtonSelection;

class HudScreen : public engine::Component {
  public:
    // One moving panel. Y values are anchored Y positions in canvas units.
    struct SlidingPanel {
        engine::Ref<engine::RectTransform> slidingPanel;
        float openSlideTime = 0.3f;   // moves of the upper and lower HUD towards open
        float closeSlideTime = 0.3f;  // every other move and scaling
        float closeYPosition = 0.0f;
        float hideYPosition = 0.0f;  // the selection panel while a ball is in play
        float openYPosition = 0.0f;
        engine::Ease easeType = engine::Ease::OutQuad;
    };

    // Settings.
    SlidingPanel batSelectionPanel_New;  // inner layer of the selection panel; scales in Y
    SlidingPanel batSelectionPanel;      // outer layer; slides
    SlidingPanel upperHudPanel;
    SlidingPanel lowerHudPanel;
    engine::Ref<engine::Image> obstacleUI;
    bool isBatselectionOpen = false;
    engine::Ref<engine::GameObject> _MiddlePanelParent;
    std::vector<LowerButtonInfoContainer> _LowerButtonInfoContainer;
    engine::Ref<engine::Text> _LowerDyanamicTextHeading;
    engine::Ref<engine::Text> _LowerDyanamicTextDesc;
    engine::Ref<engine::GameObject> _DefaultLowlerButtonObjre;
    engine::Ref<UiButtonSelection> _UiButtonSelection;
    engine::Ref<engine::Text> _Text_Parameter_LowerPanelLevel;
    engine::Ref<engine::Text> _Text_Parameter_LowerPanelPercentage;
    engine::Ref<engine::Text> _Text_Parameter_Currency;
    engine::Ref<engine::Button> _ButtonUpgrade;
    int32_t mCurrParameterUpgradeValue = 0;
    std::string mPercentText;  // kept: the panel is refreshed on every coin

    // Bound to each tab's button.
    void OnLowerButtonCliked(engine::GameObject* button_);
    void UpdateDynamicPanel(ParameterType parameterType_);
    // Bound to _ButtonUpgrade.
    void CbOnUpgradeButtonLicked();

    void ClickOnOpenBatSelectionPanel();
    void CloseBatSelectionPanel();
    void ForClosePanel(bool withAnimation);
    void ShowPanel();
    void HidePanel();
    void ShowLowerPanel();
    void HideLowerPanel();
    void EnableMiddlePanel(bool enable_);
    void KillOnGoingAnimation();

    void OnGamePlayEvent(GameManager::GamePlayState GamePlayState_);
    void CbPlayLevelUpAnimation();
    void CbOnCoinDeducted();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};
