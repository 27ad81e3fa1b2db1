/*
 * Keeps the batsman's animator, equipment and swing in step with the round. While enabled it
 * listens for round states, which start the idle or a random celebration. Equipping an item
 * records the choice in the game data first, then updates the models or avatar, then raises
 * ChangePlayerProps. A launched ball starts a sequence that delays the swing so that its contact
 * frame falls on the ball's arrival. The perfect-shot flag in GameManager selects the clip, the
 * state and the hit point alike.
 */
#include "game/round/PlayerScript.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/SlotType.h"
#include "game/round/LevelunlockContainer.h"
#include "game/round/PlayerCutomization.h"

namespace {
// Serves both as the clip key in UpdateIdleAnimation and as the state name in PlayIdle, so the
// animator must use this one name for both.
constexpr const char* kIdleClipName = "PlayerIdle";
constexpr const char* kTapIdleState = "POC_Cricket_Idle";
constexpr float kSwingTransition = 0.1f;
}  // namespace

// Defined here because the types that the header only forward-declares are complete at this point.
PlayerScript::PlayerScript() = default;
PlayerScript::~PlayerScript() = default;

void PlayerScript::Awake() {
    mAnim = GetComponent<engine::Animator>();
    // UpdateIdleAnimation writes to this controller, so a new idle clip reaches the batsman only
    // because it is installed here.
    if (mAnim && _animatorOverrideController) mAnim->SetController(_animatorOverrideController);
    playerCutomization = GetComponent<PlayerCutomization>();
}

void PlayerScript::OnEnable() {
    GameManager::OnGamePlayStateSetEvent.Add(this, &PlayerScript::CbGameManager_OnGamePlayStateSetEvent);
}

void PlayerScript::OnDisable() {
    GameManager::OnGamePlayStateSetEvent.Remove(this, &PlayerScript::CbGameManager_OnGamePlayStateSetEvent);
}

void PlayerScript::CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState GamePlayState_) {
    using S = GameManager::GamePlayState;
    switch (GamePlayState_) {
        case S::METERTAP:
            if (mAnim) mAnim->Play(ANIM_IDLE_STATE, 0, 0.0f);
            break;
        case S::LEVEL_UPGRADE:
        case S::ONBOARDING:
            if (mAnim && !_CelebrationAnimList.empty()) {
                // The upper bound is exclusive: with three celebrations the index is 0, 1 or 2.
                const int n = static_cast<int>(_CelebrationAnimList.size());
                mAnim->Play(_CelebrationAnimList[static_cast<size_t>(engine::Random::Range(0, n))]);
            }
            break;
        default:
            break;
    }
}

// Seconds from the clip's start to the given fraction of it: 0.251 of a 2 s clip is 0.502 s.
// Fractions above 1 count as the whole clip.
float GameManager::GetAnimationTime(const engine::AnimationClip& clip_, float collectPerc_) {
    return engine::Mathf::Clamp01(collectPerc_) * clip_.averageDuration();
}

void PlayerScript::OnBallVelocityLaunch(float timetotarget_) {
    const bool perfect = GameManager::SharedInstance()->_IsPerfectShot;
    const auto& clip = perfect ? _PerfectClip : _NormalClip;
    const float fraction = perfect ? _PerfectHitPerc : _NormalHitPerc;
    // If the ball needs 1.2 s and contact comes 0.502 s into the clip, the swing starts after
    // 0.698 s. Without a clip the lead is 0 and the swing starts as the ball arrives.
    const float remTime = clip ? GameManager::GetAnimationTime(*clip, fraction) : 0.0f;
    StartCoroutine(PlayHitAnimation(timetotarget_ - remTime, remTime));
}

engine::Sequence PlayerScript::PlayHitAnimation(float waitTime_, float remTime_) {
    co_await engine::WaitForSeconds(waitTime_);
    // Read again: the grade is settled by now, whatever it was when the bowling began.
    const bool perfect = GameManager::SharedInstance()->_IsPerfectShot;
    if (mAnim) mAnim->CrossFade(perfect ? ANIM_PERFECT_STATE : ANIM_NORMAL_STATE, kSwingTransition);
    co_await engine::WaitForSeconds(remTime_);
}

engine::GameObject* PlayerScript::GetHitPoint() const {
    return GameManager::SharedInstance()->_IsPerfectShot ? _PerfectBallHitPoint.get()
                                                         : _NormalBallHitPoint.get();
}

void PlayerScript::ActivateParicle() {
    if (_ParticleBat) _ParticleBat->SetActive(true);
}

void PlayerScript::DeActivateParicle() {
    if (_ParticleBat) _ParticleBat->SetActive(false);
}

void PlayerScript::InitWeapon(int32_t levelNo_) {
    GameManager* gm = GameManager::SharedInstance();
    // Recorded before PlayWeaponIdle, which takes the bat from userModel and not from levelNo_.
    gm->_GameDataManager->UpdateCurrwrntPropsSelction(SlotType::BAT, levelNo_);
    if (_isCharacterScelcitonScreenIsOpen) PlayWeaponIdle();
    const auto& list = gm->_LevelunlockContainerList;
    // Shows the chosen bat's model and hides the others. An index outside the list hides them all
    // and raises neither the analytics call nor the event.
    for (size_t i = 0; i < list.size(); ++i) {
        const LevelunlockContainer& level = list[i];
        if (static_cast<int32_t>(i) == levelNo_) {
            if (level._3Model) level._3Model->SetActive(true);
            if (AnalyticsManager* analytics = AnalyticsManager::Instance())
                analytics->MostSelectedBat(level.name);
            if (ChangePlayerProps.HasSubscribers()) ChangePlayerProps.Raise(levelNo_, SlotType::BAT);
        } else if (level._3Model) {
            level._3Model->SetActive(false);
        }
    }
}

void PlayerScript::InitBal(int32_t levelNo_) {
    GameManager::SharedInstance()->_GameDataManager->UpdateCurrwrntPropsSelction(SlotType::BALL, levelNo_);
    if (ChangePlayerProps.HasSubscribers()) ChangePlayerProps.Raise(levelNo_, SlotType::BALL);
}

void PlayerScript::InitCharacter(int32_t levelNo_) {
    GameManager::SharedInstance()->_GameDataManager->UpdateCurrwrntPropsSelction(SlotType::PLAYER, levelNo_);
    // The avatar is switched before the event, so listeners run after UpdateCharacter has
    // returned.
    if (playerCutomization) playerCutomization->UpdateCharacter(levelNo_);
    if (ChangePlayerProps.HasSubscribers()) ChangePlayerProps.Raise(levelNo_, SlotType::PLAYER);
}

void PlayerScript::UpdateIdleAnimation(std::shared_ptr<const engine::AnimationClip> clip_) {
    if (_animatorOverrideController) _animatorOverrideController->Set(kIdleClipName, std::move(clip_));
}

void PlayerScript::PlayIdle() {
    if (mAnim) mAnim->CrossFadeInFixedTime(kIdleClipName, 0.0f, 0);
}

void PlayerScript::PlayTapIdle() {
    if (mAnim) mAnim->CrossFade(kTapIdleState, kSwingTransition, 0);
}

void PlayerScript::PlayWeaponIdle() {
    GameManager* gm = GameManager::SharedInstance();
    const int32_t bat = gm->_GameDataManager->userModel.currSelectedWeapon;
    const auto& list = gm->_LevelunlockContainerList;
    // An index outside the list keeps the previous idle clip, and the idle still plays.
    if (bat >= 0 && static_cast<size_t>(bat) < list.size())
        UpdateIdleAnimation(list[static_cast<size_t>(bat)]._WeponIdleClip);
    PlayIdle();
}

void PlayerScript::OnCharacterSlectionEnter() {
    // While this is set, InitWeapon also plays the idle of each newly picked bat.
    _isCharacterScelcitonScreenIsOpen = true;
    PlayWeaponIdle();
}

void PlayerScript::OnCharacterSlectionExit() {
    _isCharacterScelcitonScreenIsOpen = false;
    PlayTapIdle();
}
