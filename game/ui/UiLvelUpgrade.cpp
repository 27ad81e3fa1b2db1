/*
 * Runs the level-up ceremony as a chain of timed sequences. ShowLelelUpgrade blocks input, resets
 * the state and plays "LevelUp"; AnimateLevelNumber, registered by name in Awake, then holds the
 * animation while the number changes, raises the unlock and finally calls HandBack. SkipCeremony
 * cuts that chain, sets the end state at once and reaches HandBack through FinishAfter. Either way
 * HandBack must run, since it turns the event system on again.
 */
#include "game/ui/UiLvelUpgrade.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/data/GameDataManager.h"
#include "game/round/GameManager.h"
#include "game/round/PlayerScript.h"

void UiLvelUpgrade::Awake() {
    manim = GetComponent<engine::Animator>();
    RegisterMethod("AnimateLevelNumber", [this] { AnimateLevelNumber(); });
}

void UiLvelUpgrade::ShowLelelUpgrade(int32_t prevLevel_, int32_t Nextlevel_) {
    if (levelPodium) levelPodium->SetActive(true);
    GameManager* gm = GameManager::SharedInstance();
    if (gm->_EventSystem) gm->_EventSystem->SetEnabled(false);
    // Levels count from 0 but are shown from 1: going from level 3 to 4 shows "4", then "5".
    _NumberText->SetText(std::to_string(prevLevel_ + 1));
    nextLevel = Nextlevel_ + 1;
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->UnlockLevel(nextLevel);
    _CanvasGroupparent->SetAlpha(0.0f);
    mOpen = true;
    mUnlockRaised = false;
    mSkipped = false;
    mOpenedAt = engine::Time::time();
    gameObject()->SetActive(true);
    manim->Play("LevelUp", 0, 0.0f);
    StartCoroutine(AniamateCoroutine());
}

engine::Sequence UiLvelUpgrade::AniamateCoroutine() {
    co_await engine::WaitForSeconds(0.1f);
    _CanvasGroupparent->SetAlpha(1.0f);
}

void UiLvelUpgrade::AnimateLevelNumber() {
    // Speed 0 freezes the animation in its pose; the sequence sets it running again after 0.1 +
    // 0.5 + 1.0 = 1.6 s.
    manim->SetSpeed(0.0f);
    StartCoroutine(AniamateNumberCoroutine());
}

engine::Sequence UiLvelUpgrade::AniamateNumberCoroutine() {
    engine::Transform& number = *_NumberText->transform();
    co_await engine::WaitForSeconds(0.1f);
    engine::Tween::Scale(number, engine::Vector3::zero(), 0.5f).SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(0.5f);
    _NumberText->SetText(std::to_string(nextLevel));
    engine::Tween::Scale(number, engine::Vector3::one(), 0.5f).SetEase(engine::Ease::Linear);
    // Half a second for the number to grow back, and half a second to read it.
    co_await engine::WaitForSeconds(1.0f);
    manim->SetSpeed(1.0f);
    co_await engine::WaitForSeconds(1.5f);
    RaiseUnlock();
    // The unlock came 3.1 s after the freeze, so an unskipped ceremony hands back at 8.1 s.
    co_await engine::WaitForSeconds(5.0f);
    HandBack();
}

void UiLvelUpgrade::RaiseUnlock() {
    // Tells SkipCeremony that the unlock is already out, so it isn't raised twice.
    mUnlockRaised = true;
    mUnlockedAt = engine::Time::time();
    if (PlayLevelUpAnimation.HasSubscribers()) PlayLevelUpAnimation.Raise();
}

bool UiLvelUpgrade::Skippable() const {
    return mOpen && !mSkipped && engine::Time::time() - mOpenedAt >= kSkippableAfter;
}

bool UiLvelUpgrade::SkipCeremony() {
    if (!Skippable()) return false;
    mSkipped = true;
    // Must come before FinishAfter starts: it ends the number sequence, which would otherwise
    // raise the unlock and hand back a second time.
    StopAllCoroutines();
    // Where the untouched ceremony would stand once the number has changed.
    _CanvasGroupparent->SetAlpha(1.0f);
    engine::Tween::Kill(*_NumberText->transform(), false);
    _NumberText->transform()->SetLocalScale(engine::Vector3::one());
    _NumberText->SetText(std::to_string(nextLevel));
    manim->SetSpeed(1.0f);
    if (!mUnlockRaised) RaiseUnlock();
    // Waits only for what is left of the glimpse. An unlock raised just now gets all of it; one
    // longer ago gives a negative time, and FinishAfter hands back without waiting.
    StartCoroutine(FinishAfter(mUnlockedAt + kUnlockGlimpse - engine::Time::time()));
    return true;
}

engine::Sequence UiLvelUpgrade::FinishAfter(float seconds) {
    if (seconds > 0.0f) co_await engine::WaitForSeconds(seconds);
    HandBack();
}

void UiLvelUpgrade::HandBack() {
    mOpen = false;
    GameManager* gm = GameManager::SharedInstance();
    // An unlock that never played leaves no bat looking locked: the level is saved already.
    if (GameDataManager* data = gm->_GameDataManager; data && data->levelUnlockToShow >= 0) {
        const int32_t bat = data->levelUnlockToShow;
        // Cleared before the event goes out, so its listeners find no unlock pending; the level
        // was copied to bat first.
        data->levelUnlockToShow = -1;
        PlayerScript::ChangePlayerProps.Raise(bat, SlotType::BAT);
    }
    if (gm->_EventSystem) gm->_EventSystem->SetEnabled(true);
    // The banner goes whichever state follows; an onboarding popup keeps the podium.
    if (!gm->CheckForOnBoarding() && levelPodium) levelPodium->SetActive(false);
    gameObject()->SetActive(false);
}
