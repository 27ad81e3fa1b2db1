#pragma once
// The game's camera rig. Between rounds it sits at fixed view points (jumping or gliding to them);
// from the hit until the distance is shown it follows the ball with a speed-dependent offset. It
// keeps the far clip plane just beyond the ground it looks at, shows clouds when the ball climbs
// high, and keeps a marker on the ground under its view (`tempPos`) that the ground streams around.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/World.h"
#include "game/camera/QVNCamContainer.h"
#include "game/round/GameManager.h"

namespace engine {
class Camera;
class Animator;
}  // namespace engine
class ChunkManager;

class CameraScript : public engine::Component {
  public:
    // Settings.
    engine::Ref<engine::GameObject> _Pont_MeterTap;
    engine::Ref<engine::GameObject> _Pont_Levelupgreade;
    engine::Ref<engine::GameObject> _Pont_BatSelction;
    // Followed and looked at during a shot.
    engine::Ref<engine::GameObject> _Target;
    // Layers that count as ground for the camera's rays.
    int _GroundMask = ~0;
    float mDefaultfarClip = 500.0f;
    // Whether following keeps the far clip plane at the ground in view (two rays a step); off where
    // nothing is drawn.
    bool fitFarClip = true;
    engine::Ref<engine::GameObject> clouds;
    engine::Ref<engine::Animator> cloudAnimator;
    QVNCamContainer _QVNCamContainer;
    engine::Vector3 forwordVector = engine::Vector3::forward();

    // State others read.
    // The ground-view marker, made at creation.
    engine::Ref<engine::GameObject> tempPos;
    // A view-point tween runs; taps on the meter are ignored meanwhile.
    bool mIsTweening = false;
    bool mFollowBallCamera = false;
    bool mIsCameraShaking = false;
    bool cloudsEnable = false;
    engine::Ref<engine::Camera> mCam;
    // Chosen in the last follow step.
    float finalSpeed = 0.0f;
    engine::Vector3 finalOffSetvector;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    void TweenCameraToBatsmanSelcion();
    void TweenCameraTMeterTap();
    void OnTweenComplete();
    // Starts following the ball launched with `initialVector_`.
    void FolowCamera(const engine::Vector3& initialVector_);
    void SetFarClipPlane();
    void RacycastForLastCameraRenderPoint();
    void EnavleClouds();
    void DisableClouds();
    void OnCamearaShakeComeplete();
    void CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState GamePlayState_);

    // One follow step for a ball moving at `speed` m/s, over `dt` seconds.
    void FollowStep(float speed, float dt);

    // The follow tuning at ball speed `speed`: smoothing parameter and offset.
    static float FollowSpeedFor(const QVNCamContainer& c, float speed);
    static engine::Vector3 FollowOffsetFor(const QVNCamContainer& c, float speed);
    // Far clip plane for a forward ground hit at `distance` (negative: no hit).
    static float FarClipFor(float distance, float defaultFarClip);

  private:
    float ballSpeed() const;
    void JumpTo(const engine::GameObject* point);
    void TweenTo(const engine::GameObject* point);
    void SetFarClip(float distance);
    void ReverseClouds();
    void SetUiInput(bool on);

    // The streamed ground, found when following starts; the far clip stays within its reach.
    engine::Ref<ChunkManager> mGround;
    float GroundReachFarClip(float farClip) const;

    engine::Quaternion mRotationVetor;
    engine::Vector3 mVelocity;
    engine::Vector3 cacheTargetpos;
    engine::Vector3 cacheA, cacheB, cacheC;
};
