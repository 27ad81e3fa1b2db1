#pragma once
// The round controller and the hub every other controller talks to. It owns the current
// GamePlayState: entering a state logs it, clears the per-frame handler, raises
// OnGamePlayStateSetEvent (every subscriber runs first) and then runs the state's entry actions,
// which may install one per-frame handler that Update calls until the next state change.
//
// One round: METERTAP -> BallCOME -> BALLHIT -> BALLDISTANCEUI -> RESULTUI -> (LEVEL_UPGRADE ->)
// (ONBOARDING_UI -> ONBOARDING ->) METERTAP. START happens once, while the level scene loads.
//
// Everyone finds it through GameManager::SharedInstance().
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/data/EnumNames.h"
#include "game/round/GamePlayStateEvent.h"
#include "game/round/LaunchData.h"
#include "game/round/MetertapType.h"
#include "game/round/TextType.h"

namespace engine {
class AnimationClip;
class EventSystem;
class Image;
}  // namespace engine

class AudioHandler;
class BallScript;
class CameraScript;
class GameDataManager;
class PlayerScript;
class UiLvelUpgrade;
class UiResultPopup;
class ZPXBallPhysics;
struct LevelunlockContainer;
enum class PlayerPrefKey : int;

class GameManager : public engine::Component {
  public:
    enum class GamePlayState : int32_t {
        START = 0,
        METERTAP = 1,
        BallCOME = 2,
        BALLHIT = 3,
        BALLDISTANCEUI = 4,
        RESULTUI = 5,
        LEVEL_UPGRADE = 6,
        ONBOARDING_UI = 7,
        ONBOARDING = 8,
    };
    // The per-frame handler of the current state.
    using UpdateDelegate = void (GameManager::*)();

    GameManager();
    ~GameManager() override;

    // The cached instance; found again in the scene when empty or destroyed.
    static GameManager* SharedInstance();
    static void SetSharedInstance(GameManager* instance);

    // Class-wide events.
    static inline GamePlayStateEvent<GamePlayState> OnGamePlayStateSetEvent;
    // The flying ball's distance in whole metres, every frame of flight.
    static inline engine::Event<int32_t> OnBallDistanceUpdate;
    // Once per shot: the force vector, then the ball's world position.
    static inline engine::Event<engine::Vector3, engine::Vector3> OnBallHit;

    // Scene references.
    engine::Ref<GameDataManager> _GameDataManager;
    engine::Ref<PlayerScript> _PlayerScript;
    engine::Ref<BallScript> _ballScript;
    engine::Ref<CameraScript> _CameraScript;
    // The stand-alone flight model; held, never driven by the round.
    engine::Ref<ZPXBallPhysics> _ZPXBallPhysics;
    GamePlayState _CurrentGamePlayState = GamePlayState::START;
    engine::Ref<UiResultPopup> _UiResultPopup;
    engine::Ref<engine::GameObject> UiOnBoardPopup;
    engine::Ref<UiLvelUpgrade> _UiLvelUpgrade;
    bool _LoadaddtictiveScene = false;
    std::string _LevelToLoad;

    // True when the last shot set a new distance record.
    bool _ShowMaxDistance = false;

    // The grade of the last tap.
    float finalTapPerc = 0.0f;           // 0 at _StartYRot .. 1 at _EndYRot
    float _FinalTapPercIn0to100 = 0.0f;  // 100 at the meter's centre .. 0 at its ends
    bool _IsPerfectShot = true;
    float finalrot = 0.0f;  // the stopped angle, signed
    TextType curentTextType = TextType::None;

    // The UI input dispatcher; switched off while popups and camera moves run.
    engine::Ref<engine::EventSystem> _EventSystem;

    // Debug force (used instead of the design data when _UseMydebugForce is set).
    float _YAnlgePerc = 0.0f;  // -100..100
    float _XAnglePerc = 0.0f;  // 0..100
    float _Speed = 0.0f;

    // One entry per level, index 0 for level 1.
    std::vector<LevelunlockContainer> _LevelunlockContainerList;

    // The meter. Angles in degrees about the marker's local Y axis.
    float _StartYRot = -75.0f;
    float _EndYRot = 75.0f;
    float _PerfectStartYRot = -11.0f;
    float _PerfectEndYRot = 11.0f;
    float minGreenRot = 11.0f, maxGreenRot = 11.0f;
    float minYellowRot = 11.0f, maxYellowRot = 11.0f;
    engine::Vector2 darkGreenRot;   // WhatAShot
    engine::Vector2 midGreenRot;    // Nice
    engine::Vector2 lightGreenRot;  // Good
    engine::Vector2 yellowRot;      // AlmostThere
    engine::Ref<engine::GameObject> _MarkerObjeect;
    engine::Ref<engine::GameObject> _MeterParent;
    float meterSpeedTime = 2.0f;  // seconds per sweep
    engine::AnimationCurve _MeterCurve;

    // Global time scale while a perfect shot is bowled, by fraction of the bowling time.
    engine::AnimationCurve _CameraTimeScaleCurve;

    engine::Template _PerfectPrefab;
    engine::Template extraTextPrefab;
    engine::Ref<engine::GameObject> _LoadingCanvas;
    engine::Ref<engine::Image> _LoadingCanvas_Bar;

    bool _UseMydebugForce = false;
    // The ball's bounce factor for this flight.
    float _CurrBallBounce = 0.35f;

    // State machine.
    void SetCurrentState(GamePlayState GamePlayState_);
    // mainLevel - 1: level 1 is 0.
    int32_t GetCurrentLevel() const;
    // Integer preferences under the PlayerPrefKey's name; a key never stored reads 0.
    int32_t GetPrefs(PlayerPrefKey PlayerPrefKey_, int32_t defaultval_ = 0) const;
    void SetPrefs(PlayerPrefKey PlayerPrefKey_, int32_t val_);
    void SetLevel(int32_t val_);
    void SetMaxDistance(int32_t newDistance);
    bool HandleCurrentLevelUpgeage();
    void OnResultUITap();
    bool CheckForOnBoarding();
    void SetDistanceUiState();
    void InitCharacterProp();
    // A tap cuts short a wait whose outcome is on screen already: the still ball (the distance
    // shows at once) and the shown distance (the result popup opens at once). True when it did;
    // untouched, both waits run their full time.
    bool SkipWait();

    // Tap meter and grading.
    void StartMeter();
    void StopMeter();
    void UpdateDelegate_TapMeterUpdate();
    bool IsPointerOverGameObject() const;
    void HandleMarkerInput();
    MetertapType GetCurrMeterType(float finalRot_) const;
    TextType GetCurrTextType(float finalRot_) const;
    void UpdatePerfectShotsCount();
    void UpdateNormalShotsCount();
    // The marker's angle as the grading reads it: above _EndYRot it wraps to negative.
    float MarkerAngle() const;

    // Shot force and launch math.
    engine::Vector3 GetForceVector();
    static LaunchData CalculateLaunchData(const engine::Vector3& ballPos_, const engine::Vector3& targetPos_,
                                          float gravity_, float height_);
    static engine::Vector2 GetVectorFromAngel(float angel_);
    static float GetAngelFromVector(const engine::Vector2& dir_);
    static engine::Vector3 GetXyZeroVector(const engine::Vector3& pos_);
    static engine::Vector3 GetYZeroVector(const engine::Vector3& vec_);

    // Seconds from the start of a clip to `collectPerc_` (clamped to 0..1) of its length.
    static float GetAnimationTime(const engine::AnimationClip& clip_, float collectPerc_);

    // Per-frame handlers.
    void Delegate_BallCome();
    void UpdateDelegate_onballHit();

    // Working state, read-only for tools and tests.
    int32_t currDistanceMeter() const { return mCurrDistanceMeter; }
    float tapMeterDelay() const { return mTapMeterDelay; }
    // The meter takes a tap only after its first second.
    static constexpr float kTapArmingDelay = 1.0f;
    bool meterArmed() const {
        return _CurrentGamePlayState == GamePlayState::METERTAP && mTapMeterDelay > kTapArmingDelay;
    }
    // The ball has been stopped; the distance shows when the flight's 2 s are up.
    bool flightEnded() const { return _CurrentGamePlayState == GamePlayState::BALLHIT && _distanceUiCalled; }
    float idleTime() const { return idleTimer; }
    bool hasUpdateDelegate() const { return _UpdateDelegate != nullptr; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Sequence LoadAdditctiveScene();
    engine::Sequence ShowResultUICoroutine();
    void EndFlight();
    void HideDistanceMarker();
    float BatsmanDistance() const;

    static inline engine::Ref<GameManager> sharedInstance;

    int32_t mCurrDistanceMeter = 0;
    int32_t mPreviousLevel = 0;
    UpdateDelegate _UpdateDelegate = nullptr;
    float idleTimer = 0.0f;
    bool _distanceUiCalled = false;
    engine::Vector3 tempforceVector;
    float mTapMeterDelay = 0.2f;
    float mBallreachTime = 0.0f;
    float mBallComeCounter = 0.0f;
    engine::SequenceHandle mResultDelay;
};

template <>
struct EnumInfo<GameManager::GamePlayState> {
    static constexpr std::array<std::string_view, 9> names = {
        "START",    "METERTAP",      "BallCOME",      "BALLHIT",   "BALLDISTANCEUI",
        "RESULTUI", "LEVEL_UPGRADE", "ONBOARDING_UI", "ONBOARDING"};
};
