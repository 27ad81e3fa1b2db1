// The round's states, their entry actions and per-frame handlers.
#include "game/round/GameManager.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/haptics/Haptics.h"
#include "engine/persist/PlayerPrefs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "engine/sceneload/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/audio/AudioHandler.h"
#include "game/ball/BallScript.h"
#include "game/camera/CameraScript.h"
#include "game/data/EnumNames.h"
#include "game/data/GameDataManager.h"
#include "game/data/PlayerPrefKey.h"
#include "game/ground/ChunkManager.h"
#include "game/round/LevelunlockContainer.h"
#include "game/round/LogText.h"
#include "game/round/PlayerScript.h"
#include "game/ui/DistanceMarker.h"
#include "game/ui/UiLvelUpgrade.h"
#include "game/ui/UiResultPopup.h"

using engine::Debug::Log;
using State = GameManager::GamePlayState;

namespace {
// The ball comes to rest below this speed.
constexpr float kRestSpeed = 5.0f;
// Seconds the ball may stay below kRestSpeed without a break before the flight is ended, even if
// it neither touches the ground nor leaves its flight bounds.
constexpr float kSlowFlightLimit = 10.0f;
}  // namespace

void GameManager::Awake() {
    // Invoke and CancelInvoke find the method by this string, so the name here and in EndFlight
    // and SkipWait must stay the same.
    RegisterMethod("SetDistanceUiState", [this] { SetDistanceUiState(); });
    SetCurrentState(State::START);
}

void GameManager::OnDestroy() {
    // Only the cached instance clears the cache; destroying another one leaves it alone.
    if (sharedInstance.get() == this) sharedInstance.reset();
}

// The old handler is dropped and the new state stored before the event goes out, so a subscriber
// that reads _CurrentGamePlayState already sees the new state. The entry actions below then run
// after the subscribers and may rely on what those have set.
void GameManager::SetCurrentState(GamePlayState GamePlayState_) {
    Log("SetCurrentState GamePlayState_ is :- ", Named(GamePlayState_));
    _UpdateDelegate = nullptr;
    _CurrentGamePlayState = GamePlayState_;
    if (OnGamePlayStateSetEvent.HasSubscribers()) OnGamePlayStateSetEvent.Raise(GamePlayState_);

    AudioHandler* audio = AudioHandler::SharedInstance();
    switch (_CurrentGamePlayState) {
        case State::START:
            StartCoroutine(LoadAdditctiveScene());
            break;
        case State::METERTAP:
            if (audio) audio->StopAllAudio();
            _ballScript->ResetBallPosition();
            // Restarts the arming time: meterArmed stays false until this has grown past
            // kTapArmingDelay, so a tap left over from the last screen does not stop the new
            // meter.
            mTapMeterDelay = 0.0f;
            StartMeter();
            HideDistanceMarker();
            InitCharacterProp();
            _UpdateDelegate = &GameManager::UpdateDelegate_TapMeterUpdate;
            if (audio) audio->StopAllAudio();
            // A quiet loop while the player gets ready; the tap ends it.
            if (audio) audio->PlayMusicSound(MusicSoundNames::BETWEEN_ROUNDS, true);
            break;
        case State::BallCOME:
            // The marker's tween is ended first, so that the marker stands still while
            // HandleMarkerInput works with it.
            if (_MarkerObjeect) engine::Tween::Kill(*_MarkerObjeect->transform(), false);
            HandleMarkerInput();
            if (audio) {
                audio->PlaySFxSound(SFXSoundNames::METER_TAP, false);
                if (audio->mMusicAudioSource) audio->mMusicAudioSource->Stop();
            }
            // The returned time is the length against which Delegate_BallCome measures its
            // progress, so the counter starts again from 0 with it.
            mBallreachTime = _ballScript->OnBallCome();
            mBallComeCounter = 0.0f;
            _UpdateDelegate = &GameManager::Delegate_BallCome;
            if (SharedInstance()->_IsPerfectShot) {
                if (_PerfectPrefab) world().Instantiate(_PerfectPrefab);
                UpdatePerfectShotsCount();
            } else {
                if (extraTextPrefab) world().Instantiate(extraTextPrefab);
                UpdateNormalShotsCount();
            }
            break;
        case State::BALLHIT: {
            // Delegate_BallCome may have left the clock slowed. This must come before OnBallHit is
            // raised, because HitImpact sets the scale to 0 there for its hit-stop, and a later
            // reset would cancel it.
            engine::Time::SetTimeScale(1.0f);
            _distanceUiCalled = false;
            const engine::Vector3 force = GetForceVector();
            Log("forcevector is :- " + force.ToString());
            _ballScript->HitBall(force);
            _CameraScript->FolowCamera(force);
            // The meter rides with the camera; in flight the player watches the ground under it.
            if (_MeterParent) _MeterParent->SetActive(false);
            _UpdateDelegate = &GameManager::UpdateDelegate_onballHit;
            if (audio)
                audio->PlaySFxSound(_IsPerfectShot ? SFXSoundNames::PERFECT_HIT : SFXSoundNames::NORMAL_HIT,
                                    false);
            engine::Haptics::Pulse(_IsPerfectShot ? engine::Haptics::Strength::Strong
                                                  : engine::Haptics::Strength::Light);
            // The crowd roars at a perfect hit.
            if (audio && _IsPerfectShot) audio->IncreaseCrowdSoundEffect(true);
            // Raised after HitBall, so subscribers get the same force the ball and the camera were
            // given.
            if (OnBallHit.HasSubscribers()) OnBallHit.Raise(force, _ballScript->transform()->position());
            ChunkManager::FOLLOW_PLAYER = true;
            break;
        }
        case State::BALLDISTANCEUI:
            StopMeter();
            // Cut to whole metres, so 87.9 counts as 87. The value is kept for the reward and the
            // level check, which run in later states when the ball's position no longer matters.
            mCurrDistanceMeter = static_cast<int32_t>(BatsmanDistance());
            SetMaxDistance(mCurrDistanceMeter);
            _PlayerScript->DeActivateParicle();
            _ballScript->ShowDistanceUi(mCurrDistanceMeter);
            // The handle is kept so that SkipWait can stop this wait.
            mResultDelay = StartCoroutine(ShowResultUICoroutine());
            ChunkManager::FOLLOW_PLAYER = false;
            break;
        case State::RESULTUI:
            if (audio) audio->IncreaseCrowdSoundEffect(false);
            _UiResultPopup->ShowResultUi();
            _UiResultPopup->UpdateCoinText(_GameDataManager->GetCurrentRewardByMeter(mCurrDistanceMeter));
            break;
        case State::LEVEL_UPGRADE: {
            if (audio) audio->PlayMusicSound(MusicSoundNames::LEVEL_UPGRADE, true);
            HideDistanceMarker();
            Log("Previus Level " + LogNumber(mPreviousLevel));
            Log("upgraed  Level " + LogNumber(GetCurrentLevel()));
            // The level is saved already: the popup shows the step from the one before it.
            const int32_t level = GetCurrentLevel();
            // With mainLevel at 3, GetCurrentLevel gives 2 and the popup is passed 1 and 2.
            _UiLvelUpgrade->ShowLelelUpgrade(level - 1, level);
            break;
        }
        case State::ONBOARDING_UI:
            break;
        case State::ONBOARDING:
            if (audio) audio->PlayMusicSound(MusicSoundNames::LEVEL_UPGRADE, true);
            HideDistanceMarker();
            break;
    }
}

// Runs across frames as a coroutine: it starts the additive load, copies the progress to the bar
// once per frame, holds the finished screen for a second and only then hides it and opens the
// first meter. Each use of the canvas and bar is guarded, so a scene without them still reaches
// METERTAP.
engine::Sequence GameManager::LoadAdditctiveScene() {
    _LoadaddtictiveScene = true;
    co_await engine::WaitForSeconds(0.1f);
    if (_LoadingCanvas_Bar) _LoadingCanvas_Bar->SetFillAmount(0.0f);
    std::shared_ptr<engine::SceneLoadOperation> load =
        engine::SceneManager::LoadSceneAsync(_LevelToLoad, engine::LoadSceneMode::Additive);
    while (load && !load->isDone()) {
        if (_LoadingCanvas_Bar) _LoadingCanvas_Bar->SetFillAmount(load->progress());
        co_await engine::NextFrame();
    }
    // An unknown level name has been reported by the loader; the round still starts.
    if (load && !load->failed() && _LoadingCanvas_Bar) _LoadingCanvas_Bar->SetFillAmount(1.0f);
    load.reset();
    co_await engine::WaitForSeconds(1.0f);
    if (_LoadingCanvas) _LoadingCanvas->SetActive(false);
    SetCurrentState(State::METERTAP);
}

engine::Sequence GameManager::ShowResultUICoroutine() {
    co_await engine::WaitForSeconds(3.0f);
    SetCurrentState(State::RESULTUI);
}

// Runs each frame while the ball is bowled. For a perfect shot the elapsed fraction picks the time
// scale from the curve: 0.5 s of a 2 s approach reads it at 0.25. The counter adds scaled time, so
// a slower clock also slows the walk along the curve.
void GameManager::Delegate_BallCome() {
    mBallComeCounter += engine::Time::deltaTime();
    if (_IsPerfectShot) {
        // A reach time of 0 reads the curve at 1 instead of dividing by zero.
        const float t = mBallreachTime > 0.0f ? mBallComeCounter / mBallreachTime : 1.0f;
        engine::Time::SetTimeScale(_CameraTimeScaleCurve.Evaluate(t));
    }
    if (engine::Time::timeScale() < 0.9f) _PlayerScript->ActivateParicle();
    _ballScript->OnBallComeUpdate();
}

// Reports the distance, then decides whether the flight is over. A slow ball alone is not enough,
// since it can also be slow at the top of its arc: it must touch the ground, have left its bounds,
// or stay slow past the limit.
void GameManager::UpdateDelegate_onballHit() {
    _ballScript->BallHitUpdate();
    if (OnBallDistanceUpdate.HasSubscribers())
        OnBallDistanceUpdate.Raise(static_cast<int32_t>(BatsmanDistance()));

    const float speed = _ballScript->rb->velocity().magnitude();
    if (speed >= kRestSpeed) {
        // One fast frame starts the count again, so 6 slow seconds, a kick and 6 more do not add
        // up to the limit.
        idleTimer = 0.0f;
        return;
    }
    idleTimer += engine::Time::deltaTime();
    if (!_distanceUiCalled && (_ballScript->isBallHittingGround() || _ballScript->flightBoundExceeded())) {
        EndFlight();
        return;
    }
    if (idleTimer > kSlowFlightLimit && !_distanceUiCalled) EndFlight();
}

// The flag is set at once because this handler stays installed during the 2 s wait; without it,
// each further slow frame would queue another call. It also makes flightEnded true, which lets a
// tap skip the wait.
void GameManager::EndFlight() {
    _distanceUiCalled = true;
    _ballScript->StopRigidBody();
    Invoke("SetDistanceUiState", 2.0f);
}

void GameManager::SetDistanceUiState() {
    SetCurrentState(State::BALLDISTANCEUI);
}

bool GameManager::SkipWait() {
    if (flightEnded()) {
        // The pending call must go first, or it would enter BALLDISTANCEUI a second time once its
        // 2 s were up.
        CancelInvoke("SetDistanceUiState");
        SetDistanceUiState();
        return true;
    }
    if (_CurrentGamePlayState == State::BALLDISTANCEUI) {
        // Stopped for the same reason: left running, the coroutine would open RESULTUI again
        // later.
        StopCoroutine(mResultDelay);
        SetCurrentState(State::RESULTUI);
        return true;
    }
    return false;
}

float GameManager::BatsmanDistance() const {
    // Only the Z axis counts, not height or sideways drift: a ball at (30, 2, 110) with the
    // batsman at Z 10 is 100 away. A ball behind the batsman also gives a positive distance.
    return std::fabs(_ballScript->transform()->position().z - _PlayerScript->transform()->position().z);
}

void GameManager::HideDistanceMarker() {
    if (_ballScript && _ballScript->distanceMarker)
        _ballScript->distanceMarker->gameObject()->SetActive(false);
}

int32_t GameManager::GetCurrentLevel() const {
    return _GameDataManager->userModel.mainLevel - 1;
}

int32_t GameManager::GetPrefs(PlayerPrefKey PlayerPrefKey_, int32_t /*defaultval_*/) const {
    // The storage key is the enumerator's name, so renaming an enumerator loses the value players
    // have saved under it.
    return engine::PlayerPrefs::GetInt(EnumName(PlayerPrefKey_), 0);
}

void GameManager::SetPrefs(PlayerPrefKey PlayerPrefKey_, int32_t val_) {
    engine::PlayerPrefs::SetInt(EnumName(PlayerPrefKey_), val_);
}

void GameManager::SetLevel(int32_t val_) {
    SetPrefs(PlayerPrefKey::LEVEL_KEY, val_);
}

// Decides afresh for each shot whether it is a record. Equalling the old one is not enough: with
// 90 stored, 90 changes nothing and 91 is saved, reported and flagged. CheckForOnBoarding reads
// the flag later in the round.
void GameManager::SetMaxDistance(int32_t newDistance) {
    _ShowMaxDistance = false;
    if (GetPrefs(PlayerPrefKey::MAX_DISTANCE, 0) < newDistance) {
        _ShowMaxDistance = true;
        SetPrefs(PlayerPrefKey::MAX_DISTANCE, newDistance);
        if (AnalyticsManager* analytics = AnalyticsManager::Instance())
            analytics->DistanceCovered(newDistance);
    }
}

bool GameManager::HandleCurrentLevelUpgeage() {
    return _GameDataManager->CheckForLevelUpdate(mCurrDistanceMeter);
}

void GameManager::OnResultUITap() {
    if (HandleCurrentLevelUpgeage()) {
        // Read before LevelUpForShot, which changes the level; afterwards the old one could no
        // longer be logged.
        mPreviousLevel = GetCurrentLevel();
        _GameDataManager->LevelUpForShot();
        SetCurrentState(State::LEVEL_UPGRADE);
        return;
    }
    CheckForOnBoarding();
}

// Picks the state after the result. With the key at 0 and level index 1 or more, it stores 1 and
// goes on to the meter. With the key at 1, a shot that set a record opens the popup instead. Every
// other case goes to the meter, and true is returned only when ONBOARDING_UI was entered.
bool GameManager::CheckForOnBoarding() {
    const int32_t p = GetPrefs(PlayerPrefKey::ONBOARDING, 0);
    const int32_t level = GetCurrentLevel();
    Log("CheckForOnBoarding current level " + LogNumber(level));
    if (p == 0 && level >= 1) {
        SetPrefs(PlayerPrefKey::ONBOARDING, 1);
        SetCurrentState(State::METERTAP);
        return false;
    }
    if (p == 1 && level >= 1 && SharedInstance()->_ShowMaxDistance) {
        SetCurrentState(State::ONBOARDING_UI);
        if (UiOnBoardPopup) UiOnBoardPopup->SetActive(true);
        return true;
    }
    SetCurrentState(State::METERTAP);
    return false;
}

// Equips the player for the next shot. Each slot listed in randomSlectedProps is drawn anew on
// every call; the others use the saved selection.
void GameManager::InitCharacterProp() {
    const UserModel& model = _GameDataManager->userModel;
    const int32_t level = GetCurrentLevel();
    auto isRandom = [&](SlotType slot) {
        for (SlotType s : model.randomSlectedProps)
            if (s == slot) return true;
        return false;
    };
    // Range leaves out its upper end, as its use as a list index below shows, so level index 2
    // draws from 0, 1 and 2.
    const int32_t bat =
        isRandom(SlotType::BAT) ? engine::Random::Range(0, level + 1) : model.currSelectedWeapon;
    _PlayerScript->InitWeapon(bat);
    const int32_t ball =
        isRandom(SlotType::BALL) ? engine::Random::Range(0, level + 1) : model.currSelectedBallWeapon;
    _PlayerScript->InitBal(ball);
    int32_t avatar = model.currSelectedAvatar;
    // An empty list keeps the saved avatar, as there would be no element to index.
    if (isRandom(SlotType::PLAYER) && !model.purchaseAvatarId.empty()) {
        const int n = static_cast<int>(model.purchaseAvatarId.size());
        // The draw is a position in the list, and the id stored there is what gets used.
        avatar = model.purchaseAvatarId[static_cast<size_t>(engine::Random::Range(0, n))];
    }
    _PlayerScript->InitCharacter(avatar);
}
