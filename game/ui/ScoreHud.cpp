/*
 * Redraws the wallet and the distance bar as events arrive. A coin deduction refreshes the wallet,
 * the meter and level-up states reset the bar and refresh the coins, and distance updates move the
 * bar. SetSliderValue prepares the target, the best-distance marker and the fade flag that
 * BallDistanceUpdate then works with, so it has to run before a round's first distance.
 */
#include "game/ui/ScoreHud.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataManager.h"
#include "game/data/PlayerPrefKey.h"
#include "game/ui/NumberValueUpdate.h"

namespace {

GameDataManager* Data() {
    GameManager* gm = GameManager::SharedInstance();
    return gm ? gm->_GameDataManager.get() : nullptr;
}

std::string Metres(int32_t m) {
    return std::to_string(m) + "m";
}

// The next level's distance as whole metres; no row (infinity) reads as the largest integer.
int32_t TargetMetres(float distance) {
    // Written as a negated test so that NaN takes this branch too. The limit is the largest float
    // below 2^31, so a larger distance never reaches the cast, where it would not fit.
    if (!(distance < 2147483520.0f)) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(distance));
}

}  // namespace

void ScoreHud::OnEnable() {
    GameManager::OnGamePlayStateSetEvent.Add(this, &ScoreHud::OnGamePlayEvent);
    GameManager::OnBallDistanceUpdate.Add(this, &ScoreHud::BallDistanceUpdate);
    GameDataManager::OnCoinDeducted.Add(this, &ScoreHud::OncurrencyUpdateGameManager);
}

void ScoreHud::OnDisable() {
    GameManager::OnGamePlayStateSetEvent.Remove(this, &ScoreHud::OnGamePlayEvent);
    GameManager::OnBallDistanceUpdate.Remove(this, &ScoreHud::BallDistanceUpdate);
    GameDataManager::OnCoinDeducted.Remove(this, &ScoreHud::OncurrencyUpdateGameManager);
}

void ScoreHud::Start() {
    // Shown at once, so the label starts at the balance instead of counting up from zero; the
    // refresh on the next line then has nothing to add.
    if (GameDataManager* data = Data(); data && scoreText) scoreText->SetValue(data->userModel.currCoin);
    OncurrencyUpdateGameManager();
    SetSliderValue();
}

void ScoreHud::OncurrencyUpdate(CollectablesType) {
    OncurrencyUpdateGameManager();
}

void ScoreHud::OncurrencyUpdateGameManager() {
    GameDataManager* data = Data();
    if (!data) return;
    if (textDiamond) textDiamond->SetText(std::to_string(data->userModel.currDiamond));
    if (scoreText) scoreText->UpdateText(data->userModel.currCoin);
}

void ScoreHud::SetSliderValue() {
    GameManager* gm = GameManager::SharedInstance();
    GameDataManager* data = Data();
    if (!gm || !data || !data->gameDataScriptable) return;
    // Reads 0 when no best distance is stored, which hides the marker further down.
    const int32_t best = gm->GetPrefs(PlayerPrefKey::MAX_DISTANCE, 0);
    // At the top level there is no next target ("2147483647m" would wrap under the diamonds): the
    // bar runs to the best distance instead, which is what is left to beat.
    const bool top = data->IsMaxLevelAchived();
    // At the top level the target is at least 1, so the bar keeps a range above zero even without
    // a best distance.
    const int32_t target =
        top ? std::max(best, 1)
            : TargetMetres(data->gameDataScriptable->GetDistanceToAchiveByLevel(gm->GetCurrentLevel() + 2));

    if (targetDistanceText) targetDistanceText->SetText(top ? std::string("MAX") : Metres(target));
    if (targetDistanceLongText)
        targetDistanceLongText->SetText(top ? std::string("Top level reached")
                                            : "Reach " + std::to_string(target) + " meters to level up");
    if (slider) {
        slider->SetMaxValue(static_cast<float>(target));
        slider->SetValue(0.0f);
    }
    if (currentDistance) currentDistance->SetText(Metres(0));

    if (best <= 0) {
        if (maxDistanceSlider) maxDistanceSlider->gameObject()->SetActive(false);
    } else {
        _currentMaxDistance = static_cast<float>(best);
        if (maxDistanceSlider) maxDistanceSlider->gameObject()->SetActive(true);
        // Undoes the fade of the round before.
        if (sliderDistanceBase) sliderDistanceBase->SetAlpha(1.0f);
        if (maxDistance) maxDistance->SetAlpha(1.0f);
        if (maxDistanceSlider) {
            maxDistanceSlider->SetMaxValue(static_cast<float>(target));
            maxDistanceSlider->SetValue(static_cast<float>(best));
        }
        if (maxDistance) maxDistance->SetText(Metres(best));
    }
    // Arms the fade again, once for each reset.
    _fadeMaxDistanceBaseImage = false;
}

void ScoreHud::BallDistanceUpdate(int32_t distance) {
    if (slider) slider->SetValue(static_cast<float>(distance));
    if (currentDistance) currentDistance->SetText(Metres(distance));
    // The 60 % mark is cut to whole metres and must be passed: a best of 96 gives 57.6, so 57, and
    // the marker fades at 58 metres. The flag keeps later updates from setting the alphas again.
    if (!_fadeMaxDistanceBaseImage && distance > static_cast<int32_t>(0.6f * _currentMaxDistance)) {
        _fadeMaxDistanceBaseImage = true;
        if (sliderDistanceBase) sliderDistanceBase->SetAlpha(0.5f);
        if (maxDistance) maxDistance->SetAlpha(0.8f);
    }
}

void ScoreHud::OnGamePlayEvent(GameManager::GamePlayState GamePlayState_) {
    using S = GameManager::GamePlayState;
    // Other states leave the bar alone, so the last shot's distance stays on show until the next
    // meter or a level-up.
    if (GamePlayState_ != S::METERTAP && GamePlayState_ != S::LEVEL_UPGRADE) return;
    SetSliderValue();
    if (GameDataManager* data = Data(); data && scoreText) scoreText->UpdateText(data->userModel.currCoin);
}
