/*
 * Moves the between-rounds panels in answer to button taps and three events: the round's state, a
 * level-up animation and a coin deduction. Most moves are short tweens of a panel's anchored Y or
 * Y scale, and isBatselectionOpen decides whether the next bar tap opens or closes the selection.
 * Upgrades run in a loop: a tab stores the selected parameter in the game data, UpdateDynamicPanel
 * shows its level and keeps its price, and the upgrade handler spends that price and refreshes the
 * panel. A refresh must therefore come before a purchase.
 */
#include "game/ui/HudScreen.h"

#include <cmath>
#include <string>

#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/camera/CameraScript.h"
#include "game/data/GameDataManager.h"
#include "game/round/PlayerScript.h"
#include "game/ui/UiButtonSelection.h"
#include "game/ui/UiLvelUpgrade.h"

namespace {

// Null while there is no game manager or it holds no data manager, so callers check the result.
GameDataManager* Data() {
    GameManager* gm = GameManager::SharedInstance();
    return gm ? gm->_GameDataManager.get() : nullptr;
}

// The first child's image: a tab's or a bar button's icon.
engine::Image* IconOf(const engine::GameObject& button) {
    const auto& children = button.transform()->children();
    return children.empty() ? nullptr : children.front()->gameObject()->GetComponent<engine::Image>();
}

void SlideY(const HudScreen::SlidingPanel& panel, float y, float duration, engine::Ease ease) {
    // A panel left unset in the settings is skipped here, so callers need no check of their own.
    if (!panel.slidingPanel) return;
    engine::Tween::AnchorPosY(*panel.slidingPanel, y, duration).SetEase(ease);
}

void ScaleY(const HudScreen::SlidingPanel& panel, float y, float duration, engine::Ease ease) {
    if (!panel.slidingPanel) return;
    engine::Tween::ScaleY(*panel.slidingPanel, y, duration).SetEase(ease);
}

}  // namespace

void HudScreen::OnEnable() {
    GameManager::OnGamePlayStateSetEvent.Add(this, &HudScreen::OnGamePlayEvent);
    UiLvelUpgrade::PlayLevelUpAnimation.Add(this, &HudScreen::CbPlayLevelUpAnimation);
    GameDataManager::OnCoinDeducted.Add(this, &HudScreen::CbOnCoinDeducted);
}

void HudScreen::OnDisable() {
    GameManager::OnGamePlayStateSetEvent.Remove(this, &HudScreen::OnGamePlayEvent);
    UiLvelUpgrade::PlayLevelUpAnimation.Remove(this, &HudScreen::CbPlayLevelUpAnimation);
    GameDataManager::OnCoinDeducted.Remove(this, &HudScreen::CbOnCoinDeducted);
}

void HudScreen::Start() {
    // Put the panels in their closed places without tweens, then select the default tab, which
    // also fills the upgrade panel.
    ForClosePanel(false);
    OnLowerButtonCliked(_DefaultLowlerButtonObjre);
}

void HudScreen::OnLowerButtonCliked(engine::GameObject* button_) {
    const LowerButtonInfoContainer* found = nullptr;
    for (const LowerButtonInfoContainer& entry : _LowerButtonInfoContainer) {
        // The null check comes first so that an entry without a button cannot match a null
        // argument.
        if (button_ && entry._ButtonName.get() == button_) {
            found = &entry;
            break;
        }
    }
    // An unknown button leaves the texts, the highlight and the selected parameter as they were.
    if (!found) return;
    if (_LowerDyanamicTextHeading) _LowerDyanamicTextHeading->SetText(found->_TextHeading);
    if (_LowerDyanamicTextDesc) _LowerDyanamicTextDesc->SetText(found->_TextLower);
    for (const LowerButtonInfoContainer& entry : _LowerButtonInfoContainer) {
        engine::GameObject* tab = entry._ButtonName;
        if (!tab) continue;
        engine::Image* background = tab->GetComponent<engine::Image>();
        engine::Image* icon = IconOf(*tab);
        // found points into this same vector, so comparing addresses marks exactly one entry, even
        // if two tabs share a parameter type.
        const bool selected = &entry == found;
        if (background) background->SetEnabled(selected);
        if (icon) icon->SetColor(selected ? engine::Color::white() : entry._IconColor);
    }
    UpdateDynamicPanel(found->_ParameterType);
}

void HudScreen::UpdateDynamicPanel(ParameterType parameterType_) {
    GameDataManager* data = Data();
    if (!data || !data->gameDataScriptable) return;
    // Kept in the game data because the upgrade handler and the coin callback read it to know
    // which parameter they act on.
    data->_CurrSelctedParameterInUI = parameterType_;
    const UserModel& model = data->userModel;
    int32_t level = 1;
    switch (parameterType_) {
        case ParameterType::STRENGTH:
            level = model.strngthLevel;
            break;
        case ParameterType::SPEED:
            level = model.speedLevel;
            break;
        case ParameterType::BOUNCE:
            level = model.bounceLevel;
            break;
        case ParameterType::OFFLINE:
            level = model.offlineLevel;
            break;
        case ParameterType::COUNT:
            break;
    }
    if (_Text_Parameter_LowerPanelLevel) _Text_Parameter_LowerPanelLevel->SetText(std::to_string(level));

    const GameDataScriptable& design = *data->gameDataScriptable;
    // The limit, the price and the percentage are all asked for the level about to be bought: at
    // level 3 the label shows 3 and these calls pass 4.
    if (design.IsParameterMaxLevelReached(parameterType_, level + 1)) {
        if (_ButtonUpgrade) _ButtonUpgrade->SetInteractable(false);
        if (_Text_Parameter_Currency) _Text_Parameter_Currency->SetText("0");
        if (_Text_Parameter_LowerPanelPercentage)
            _Text_Parameter_LowerPanelPercentage->SetText("Max Level Reached");
        return;
    }
    const int32_t price = design.GetUpgradeCurrencyForParameter(parameterType_, level + 1);
    // A price equal to the balance can be paid: with 200 coins a price of 200 leaves the button
    // on, 201 turns it off.
    if (_ButtonUpgrade) _ButtonUpgrade->SetInteractable(price <= model.currCoin);
    if (_Text_Parameter_Currency) _Text_Parameter_Currency->SetText(std::to_string(price));
    // The upgrade handler charges this stored value instead of asking again, so the player pays
    // the price that was shown.
    mCurrParameterUpgradeValue = price;
    // The fraction is cut, not rounded: 12.9 reads "Upgrade 12% higher".
    const auto percent =
        static_cast<int32_t>(std::trunc(design.GetUpgradePercForparameter(parameterType_, level + 1)));
    if (_Text_Parameter_LowerPanelPercentage) {
        // Assigning into the kept string lets it reuse its buffer on later refreshes.
        mPercentText.assign("Upgrade ").append(std::to_string(percent)).append("% higher");
        _Text_Parameter_LowerPanelPercentage->SetText(mPercentText);
    }
}

// Relies on UpdateDynamicPanel having run for the selected parameter: that call sets both the
// price charged here and whether the button can be tapped. The level is raised before the coins
// are deducted.
void HudScreen::CbOnUpgradeButtonLicked() {
    GameDataManager* data = Data();
    if (!data) return;
    UserModel& model = data->userModel;
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    switch (data->_CurrSelctedParameterInUI) {
        case ParameterType::STRENGTH:
            model.strngthLevel += 1;
            if (analytics) analytics->StrengthUpgrade(model.strngthLevel);
            break;
        case ParameterType::SPEED:
            model.speedLevel += 1;
            if (analytics) analytics->SpeedUpgrade(model.speedLevel);
            break;
        case ParameterType::BOUNCE:
            model.bounceLevel += 1;
            if (analytics) analytics->BounceUpgrade(model.bounceLevel);
            break;
        case ParameterType::OFFLINE:
            model.offlineLevel += 1;
            break;
        case ParameterType::COUNT:
            break;
    }
    // One write: the raised level goes to the save with the new balance.
    data->DeduductCoinsInModel(mCurrParameterUpgradeValue);
    // Moves the panel on to the level after the one just bought, with its own price and
    // percentage.
    UpdateDynamicPanel(data->_CurrSelctedParameterInUI);
}

void HudScreen::ClickOnOpenBatSelectionPanel() {
    // One button does both jobs, so a tap while the panel is open goes to the closing path.
    if (isBatselectionOpen) {
        CloseBatSelectionPanel();
        return;
    }
    isBatselectionOpen = true;
    if (obstacleUI) obstacleUI->SetEnabled(true);
    EnableMiddlePanel(false);  // the meter's hint does not sit over the batsman being dressed
    // Tweens still running on these panels would pull against the ones started below, so they are
    // ended first.
    KillOnGoingAnimation();
    // The outer layer slides in while the inner one grows to full height, and the upper and lower
    // HUD slide to their closed positions to make room.
    SlideY(batSelectionPanel, batSelectionPanel.openYPosition, batSelectionPanel.closeSlideTime,
           batSelectionPanel.easeType);
    SlideY(upperHudPanel, upperHudPanel.closeYPosition, upperHudPanel.closeSlideTime, upperHudPanel.easeType);
    ScaleY(batSelectionPanel_New, 1.0f, batSelectionPanel_New.closeSlideTime, batSelectionPanel_New.easeType);
    SlideY(lowerHudPanel, lowerHudPanel.closeYPosition, lowerHudPanel.closeSlideTime, upperHudPanel.easeType);
    if (GameManager* gm = GameManager::SharedInstance()) {
        if (gm->_CameraScript) gm->_CameraScript->TweenCameraToBatsmanSelcion();
        if (gm->_PlayerScript) gm->_PlayerScript->OnCharacterSlectionEnter();
    }
}

void HudScreen::CloseBatSelectionPanel() {
    isBatselectionOpen = false;
    // The meter's hint comes back only if the meter is the current state; in other states the
    // middle panel is left as it is.
    if (GameManager* gm = GameManager::SharedInstance();
        gm && gm->_CurrentGamePlayState == GameManager::GamePlayState::METERTAP)
        EnableMiddlePanel(true);
    KillOnGoingAnimation();
    // The reverse of opening. The upper and lower HUD now move towards open and so take their open
    // times, while both selection layers use their close times.
    SlideY(batSelectionPanel, batSelectionPanel.closeYPosition, batSelectionPanel.closeSlideTime,
           batSelectionPanel.easeType);
    SlideY(upperHudPanel, upperHudPanel.openYPosition, upperHudPanel.openSlideTime, upperHudPanel.easeType);
    ScaleY(batSelectionPanel_New, 0.0f, batSelectionPanel_New.closeSlideTime, batSelectionPanel_New.easeType);
    SlideY(lowerHudPanel, lowerHudPanel.openYPosition, lowerHudPanel.openSlideTime, upperHudPanel.easeType);
    if (GameManager* gm = GameManager::SharedInstance()) {
        if (gm->_CameraScript) gm->_CameraScript->TweenCameraTMeterTap();
        if (gm->_PlayerScript) gm->_PlayerScript->OnCharacterSlectionExit();
    }
}

// With animation, an open panel takes the normal closing path, which also moves the camera and
// tells the batsman. Without it the panels jump into place and neither is told. The instant path
// does not place the lower HUD, so the round states that need it moved do that themselves.
void HudScreen::ForClosePanel(bool withAnimation) {
    if (obstacleUI) obstacleUI->SetEnabled(false);
    if (withAnimation) {
        if (isBatselectionOpen) CloseBatSelectionPanel();
    } else {
        // Drawn closed, so held closed: the next bar tap opens it instead of closing it unseen.
        isBatselectionOpen = false;
        if (batSelectionPanel.slidingPanel)
            batSelectionPanel.slidingPanel->SetAnchoredPosition({0.0f, batSelectionPanel.closeYPosition});
        // Flat in Y at full width, the same end state that the closing tween reaches.
        if (batSelectionPanel_New.slidingPanel)
            batSelectionPanel_New.slidingPanel->SetLocalScale({1.0f, 0.0f, 1.0f});
        if (upperHudPanel.slidingPanel)
            upperHudPanel.slidingPanel->SetAnchoredPosition({0.0f, upperHudPanel.openYPosition});
    }
    // The button bar holds a selection of its own, so it is cleared in both modes to agree with
    // the closed panel.
    if (_UiButtonSelection) {
        _UiButtonSelection->mIsButtonSlected = false;
        _UiButtonSelection->_CurrSelctedObejct = nullptr;
        _UiButtonSelection->DeselctAllButton();
    }
}

// Takes the outer layer to its hide position in half the close time: 0.3 seconds becomes 0.15.
// isBatselectionOpen is not changed here.
void HudScreen::HidePanel() {
    KillOnGoingAnimation();
    SlideY(batSelectionPanel, batSelectionPanel.hideYPosition, batSelectionPanel.closeSlideTime * 0.5f,
           engine::Ease::Linear);
    ScaleY(batSelectionPanel_New, 0.0f, batSelectionPanel_New.closeSlideTime, batSelectionPanel_New.easeType);
}

void HudScreen::ShowPanel() {
    KillOnGoingAnimation();
    // Back to the closed position, not the open one: this reverses the slide of HidePanel and does
    // not open the selection.
    SlideY(batSelectionPanel, batSelectionPanel.closeYPosition, batSelectionPanel.closeSlideTime * 0.5f,
           engine::Ease::Linear);
    ScaleY(batSelectionPanel_New, 1.0f, batSelectionPanel_New.closeSlideTime, batSelectionPanel_New.easeType);
}

void HudScreen::ShowLowerPanel() {
    SlideY(lowerHudPanel, lowerHudPanel.openYPosition, lowerHudPanel.openSlideTime, lowerHudPanel.easeType);
}

void HudScreen::HideLowerPanel() {
    // Set directly, so the lower HUD is gone at once, whereas ShowLowerPanel slides it in.
    if (lowerHudPanel.slidingPanel)
        lowerHudPanel.slidingPanel->SetAnchoredPosition({0.0f, lowerHudPanel.closeYPosition});
}

void HudScreen::EnableMiddlePanel(bool enable_) {
    if (_MiddlePanelParent) _MiddlePanelParent->SetActive(enable_);
}

void HudScreen::KillOnGoingAnimation() {
    for (const SlidingPanel* panel : {&batSelectionPanel_New, &batSelectionPanel, &upperHudPanel})
        if (panel->slidingPanel) engine::Tween::Kill(*panel->slidingPanel);
}

void HudScreen::OnGamePlayEvent(GameManager::GamePlayState GamePlayState_) {
    using S = GameManager::GamePlayState;
    switch (GamePlayState_) {
        case S::METERTAP:
            // A hidden HUD takes no taps: a round never starts with it hidden, even if a level-up's
            // event never came.
            if (auto* group = GetComponent<engine::CanvasGroup>()) group->SetAlpha(1.0f);
            // Without animation, so a selection left open is shut by the time the meter starts.
            ForClosePanel(false);
            EnableMiddlePanel(true);
            // ForClosePanel leaves the lower HUD alone, and a level-up or the onboarding may have
            // hidden it, so it is brought back here.
            ShowLowerPanel();
            break;
        case S::BallCOME:
            EnableMiddlePanel(false);
            HidePanel();
            break;
        case S::LEVEL_UPGRADE:
            // Only the alpha changes. The object stays active and subscribed, so
            // CbPlayLevelUpAnimation can still arrive and show the HUD again.
            if (auto* group = GetComponent<engine::CanvasGroup>()) group->SetAlpha(0.0f);
            // No meter runs, so its hint stays off (it would sit under the level-up banner).
            EnableMiddlePanel(false);
            if (_UiButtonSelection) _UiButtonSelection->OpenBatanel();
            HideLowerPanel();
            break;
        case S::ONBOARDING_UI:
            EnableMiddlePanel(false);
            // Closes at once and clears the bar's selection, so no item list stays open under the
            // onboarding.
            ForClosePanel(false);
            HideLowerPanel();
            break;
        default:
            break;
    }
}

void HudScreen::CbPlayLevelUpAnimation() {
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->SetAlpha(1.0f);
}

void HudScreen::CbOnCoinDeducted() {
    // The new balance may no longer cover the price on show, so the button and texts are worked
    // out again for the same parameter.
    if (GameDataManager* data = Data()) UpdateDynamicPanel(data->_CurrSelctedParameterInUI);
}
