/*
 * Opens the popup on two overlapping tracks, a scale tween on _Parent and a coroutine that reveals
 * the content, and closes it in a coroutine that ends at GameManager. mOpening follows the tween
 * and mShown the reveal, so SkipOpening can finish whichever is still running. UpdateCoinText
 * stores the amount the collect tap pays, so it has to run before that tap.
 */
#include "game/ui/UiResultPopup.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioHandler.h"
#include "game/data/GameDataManager.h"
#include "game/data/PlayerPrefKey.h"
#include "game/round/GameManager.h"
#include "game/ui/DestroyMe.h"

namespace {
std::string CoinText(int32_t amount) {
    return std::string(GameDataScriptable::COIN_PREFIX) + " " + std::to_string(amount);
}

// With a shot of 87 and a stored best of 120 this gives "Distance 87m, best 120m"; when
// _ShowMaxDistance is set the stored best is not read.
std::string DistanceText(const GameManager& gm) {
    const std::string shot = "Distance " + std::to_string(gm.currDistanceMeter()) + "m, ";
    if (gm._ShowMaxDistance) return shot + "a new best!";
    return shot + "best " + std::to_string(gm.GetPrefs(PlayerPrefKey::MAX_DISTANCE, 0)) + "m";
}

void PlaySfx(SFXSoundNames sound) {
    if (AudioHandler* audio = AudioHandler::SharedInstance()) audio->PlaySFxSound(sound, false);
}
}  // namespace

void UiResultPopup::Awake() {
    canvasGroup = GetComponent<engine::CanvasGroup>();
}

void UiResultPopup::ShowResultUi() {
    // The popup may open before its first activation has woken it.
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    if (canvasGroup) canvasGroup->SetAlpha(0.0f);
    gameObject()->SetActive(true);
    engine::Transform& panel = *_Parent->transform();
    panel.SetLocalScale(engine::Vector3::zero());
    mOpening = true;
    mShown = false;
    mCollecting = false;
    // mBackdropAlpha stays negative until the first ClearBackdrop, so the first opening leaves the
    // dim as it was set up and later ones restore it.
    if (_Backdrop && mBackdropAlpha >= 0.0f) {
        engine::Color c = _Backdrop->color();
        c.a = mBackdropAlpha;
        _Backdrop->SetColor(c);
    }
    engine::Tween::Scale(panel, engine::Vector3::one(), 0.5f)
        .SetEase(engine::Ease::OutBounce)
        .OnComplete([this] { mOpening = false; });
    mShowing = StartCoroutine(ShowResultUiCorotie());
}

engine::Sequence UiResultPopup::ShowResultUiCorotie() {
    co_await engine::WaitForSeconds(0.1f);
    mShown = true;
    PlaySfx(SFXSoundNames::POPUP);
    if (canvasGroup) canvasGroup->SetAlpha(1.0f);
}

bool UiResultPopup::SkipOpening() {
    if (!mOpening) return false;
    engine::Tween::Kill(*_Parent->transform(), true);
    mOpening = false;
    if (!mShown) {
        // Left running, the coroutine would wake after its 0.1 s and play the popup sound on its
        // own, even over a collect.
        StopCoroutine(mShowing);
        mShown = true;
        // A collect in the same tap has its own sound; the popup's would cut it off.
        if (!mCollecting) PlaySfx(SFXSoundNames::POPUP);
        if (canvasGroup) canvasGroup->SetAlpha(1.0f);
    }
    return true;
}

void UiResultPopup::UpdateCoinText(int32_t currcoin) {
    currEarnedCoin = currcoin;
    if (_Text_CollectAmount) _Text_CollectAmount->SetText(CoinText(currcoin));
    if (_Text_Button_CollectAmount) _Text_Button_CollectAmount->SetText("COLLECT " + CoinText(currcoin));
    // Nothing pays twice the amount, so the third label tells the shot's distance and the best one
    // (the record is set before the popup opens).
    GameManager* gm = GameManager::SharedInstance();
    if (_Text_Button_Total_CollectAmount && gm) _Text_Button_Total_CollectAmount->SetText(DistanceText(*gm));
    if (_Text_Title) _Text_Title->SetText(gm && gm->_ShowMaxDistance ? newBestTitle : titleText);
    if (_LevelUpEarned) _LevelUpEarned->SetActive(gm && gm->HandleCurrentLevelUpgeage());
}

void UiResultPopup::CbonCollectButton_Cliked() {
    GameManager* gm = GameManager::SharedInstance();
    // Paid and saved before anything animates, so closing the game now loses nothing.
    gm->_GameDataManager->AddCoinsInModel(currEarnedCoin);
    gm->_GameDataManager->WaitForSave();
    mCollecting = true;
    // With input off, a second tap cannot pay the coins again while the popup closes;
    // ResultCoroutine turns it back on.
    if (gm->_EventSystem) gm->_EventSystem->SetEnabled(false);
    StartCoroutine(ResultCoroutine());
}

engine::Sequence UiResultPopup::ClearBackdrop() {
    if (!_Backdrop) co_return;
    engine::Color c = _Backdrop->color();
    // Taken once only, so a clear that begins on a partly faded dim cannot replace the full value
    // with a smaller one.
    if (mBackdropAlpha < 0.0f) mBackdropAlpha = c.a;
    for (float t = 0.0f; t < backdropClearSeconds; t += engine::Time::deltaTime()) {
        // With a kept alpha of 0.6 and 0.3 s to clear, t = 0.1 gives 0.6 * (1 - 1/3) = 0.4.
        c.a = mBackdropAlpha * (1.0f - t / backdropClearSeconds);
        _Backdrop->SetColor(c);
        co_await engine::NextFrame();
    }
    // The loop leaves once t reaches the limit, and its last write was still above zero, so the
    // end value is written here. A clear time of zero skips the loop and its division and comes
    // straight here.
    c.a = 0.0f;
    _Backdrop->SetColor(c);
}

engine::Sequence UiResultPopup::ResultCoroutine() {
    float waitTime = 0.0f;
    if (_coinParticlePrefab) {
        engine::GameObject* burst = world().Instantiate(_coinParticlePrefab);
        if (const DestroyMe* life = burst->GetComponent<DestroyMe>()) waitTime = life->_Time;
        const engine::Vector3 at = _Parent->transform()->position();
        burst->transform()->SetPosition({at.x, at.y, 0.0f});
    }
    PlaySfx(SFXSoundNames::COIN_COLLECT);
    StartCoroutine(ClearBackdrop());
    co_await engine::WaitForSeconds(1.0f);
    engine::Tween::Scale(*_Parent->transform(), engine::Vector3::zero(), 0.5f).SetEase(engine::Ease::Linear);
    // The wait is counted from the collect: a burst that lives 3 s gives 1 s before the shrink and
    // 2 s from its start, so the 0.5 s shrink is over well before the hand-back.
    co_await engine::WaitForSeconds(waitTime - 1.0f);
    GameManager* gm = GameManager::SharedInstance();
    gm->OnResultUITap();
    if (gm->_EventSystem) gm->_EventSystem->SetEnabled(true);
    gameObject()->SetActive(false);
}
