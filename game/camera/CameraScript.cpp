/*
 * Moves the camera rig through a round. Game states cut it to fixed points or end the following,
 * and FolowCamera starts the following with a heading taken from the launch. From then on each
 * fixed step turns the ball's speed into a follow speed and an offset, fits the far clip or
 * switches the clouds by the target's height, moves the rig, aims it at the target and casts a ray
 * that places tempPos. Awake has to run before the first step, because it creates tempPos.
 */
#include "game/camera/CameraScript.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "game/ball/BallScript.h"
#include "game/ground/ChunkManager.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using engine::Mathf::InverseLerp;

namespace {
constexpr float kReachMargin = 10.0f;
// A view that has somehow left the streamed ground still shows its nearest stretch.
constexpr float kLeastFarClip = 100.0f;
}  // namespace

// The result has two meanings: with _UseDamp it is the smoothing time for SmoothDamp, where larger
// lags more; without it, a rate multiplied by dt, where larger follows tighter. With _MinMag 10
// and _MaxMag 50, a speed of 30 gives the value halfway between the two settings.
float CameraScript::FollowSpeedFor(const QVNCamContainer& c, float speed) {
    const float k = InverseLerp(c._MinMag, c._MaxMag, speed);
    return c._UseDamp ? engine::Mathf::Lerp(c._MinMoveDamp, c._MaxMoveDamp, k)
                      : engine::Mathf::Lerp(c._MinMoveSPeed, c._MaxMoveSPeed, k);
}

Vector3 CameraScript::FollowOffsetFor(const QVNCamContainer& c, float speed) {
    return Vector3::Lerp(c._MinOffSetVector, c._MaxOffSetVector, InverseLerp(c._MinMag, c._MaxMag, speed));
}

// A negative distance stands for a ray that hit nothing. With a default of 300, a hit at 150 keeps
// 300 and a hit at 250 gives 350.
float CameraScript::FarClipFor(float distance, float defaultFarClip) {
    return distance < 0.0f ? defaultFarClip : engine::Mathf::Max(distance + 100.0f, defaultFarClip);
}

void CameraScript::Awake() {
    mCam = GetComponent<engine::Camera>();
    tempPos = world().CreateGameObject("tempPos");
    // Invoke finds the method by this string, so it must match the one used in FollowStep.
    RegisterMethod("DisableClouds", [this] { DisableClouds(); });
    RegisterMethod("OnTweenComplete", [this] { OnTweenComplete(); });
}

void CameraScript::OnEnable() {
    // The event is static and outlives this component, so OnDisable has to remove the handler
    // again.
    GameManager::OnGamePlayStateSetEvent.Add(this, &CameraScript::CbGameManager_OnGamePlayStateSetEvent);
}

void CameraScript::OnDisable() {
    GameManager::OnGamePlayStateSetEvent.Remove(this, &CameraScript::CbGameManager_OnGamePlayStateSetEvent);
}

void CameraScript::CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState GamePlayState_) {
    using State = GameManager::GamePlayState;
    switch (GamePlayState_) {
        case State::METERTAP:
            JumpTo(_Pont_MeterTap.get());
            break;
        case State::LEVEL_UPGRADE:
        case State::ONBOARDING:
            JumpTo(_Pont_Levelupgreade.get());
            break;
        case State::BALLDISTANCEUI:
            // The rig stays where the last step left it until something else moves it.
            mFollowBallCamera = false;
            break;
        default:
            break;
    }
}

void CameraScript::FolowCamera(const Vector3& initialVector_) {
    mFollowBallCamera = true;
    if (!mGround) mGround = world().FindObjectOfType<ChunkManager>();
    // The heading is fixed here for the whole flight, so bounces and boosters that turn the ball
    // don't swing the camera around it.
    mRotationVetor = Quaternion::LookRotation(initialVector_, Vector3::up());
}

float CameraScript::ballSpeed() const {
    const GameManager* gm = GameManager::SharedInstance();
    const BallScript* ball = gm ? gm->_ballScript.get() : nullptr;
    // A missing manager, ball or body counts as standing still.
    return ball && ball->rb ? ball->rb->velocity().magnitude() : 0.0f;
}

void CameraScript::FixedUpdate() {
    if (mFollowBallCamera && !mIsCameraShaking) FollowStep(ballSpeed(), engine::Time::fixedDeltaTime());
}

void CameraScript::FollowStep(float speed, float dt) {
    const QVNCamContainer& c = _QVNCamContainer;
    finalSpeed = FollowSpeedFor(c, speed);
    finalOffSetvector = FollowOffsetFor(c, speed);
    if (!_Target) return;
    const Vector3 target = _Target->transform()->position();
    cacheTargetpos = target;

    // The height tested is the target's, not the camera's. cloudsEnable lets the clouds and the
    // short far clip be set once on the way up; the clip isn't refitted while the target stays
    // above.
    if (target.y >= c.cameraMaxY) {
        if (!cloudsEnable) {
            EnavleClouds();
            SetFarClip(100.0f);
        }
    } else {
        if (cloudsEnable) {
            ReverseClouds();
            Invoke("DisableClouds", 1.3f);
        }
        if (fitFarClip) SetFarClipPlane();
    }

    // The offset is added along the world axes, while forwordVector is turned by the launch
    // heading and points backwards. For a target at (0, 5, 100), an offset of (0, 3, 0), a
    // forwordVector of (0, 0, 10) and a level launch along +Z, the goal is (0, 8, 90).
    cacheA = target + finalOffSetvector;
    cacheB = mRotationVetor * -forwordVector;
    cacheC = cacheA + cacheB;
    engine::Transform* t = transform();
    if (c._UseDamp) {
        // mVelocity carries the damping's state from one step to the next.
        t->SetPosition(
            Vector3::SmoothDamp(t->position(), cacheC, mVelocity, finalSpeed, engine::Mathf::Infinity, dt));
    } else {
        // Covers a share of the remaining gap: a dt of 0.02 and a speed of 5 close a tenth of it
        // per step.
        t->SetPosition(Vector3::Lerp(t->position(), cacheC, dt * finalSpeed));
    }
    // Aiming comes after the move, so the view and the ray cast below both use the new position.
    t->LookAt(target, Vector3::up());
    RacycastForLastCameraRenderPoint();
}

void CameraScript::SetFarClip(float distance) {
    if (mCam) mCam->farClipPlane = distance;
}

void CameraScript::JumpTo(const GameObject* point) {
    if (point)
        transform()->SetPositionAndRotation(point->transform()->position(), point->transform()->rotation());
}

void CameraScript::EnavleClouds() {
    if (clouds) clouds->SetActive(true);
    cloudsEnable = true;
}

void CameraScript::DisableClouds() {
    if (clouds) clouds->SetActive(false);
    cloudsEnable = false;
}

// Lets FixedUpdate follow again, at normal game speed.
void CameraScript::OnCamearaShakeComeplete() {
    engine::Time::SetTimeScale(1.0f);
    mIsCameraShaking = false;
}
void CameraScript::ReverseClouds() {
    if (cloudAnimator) cloudAnimator->SetTrigger("reverse");
}
void CameraScript::TweenTo(const GameObject* point) {
    // Returning before the input is switched off matters: without a tween, nothing would switch it
    // back on.
    if (!point) return;
    SetUiInput(false);
    mIsTweening = true;
    engine::Tween::Move(*transform(), point->transform()->position(), 0.5f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] { OnTweenComplete(); });
    // Runs as long as the move, which alone carries the completion callback, so the callback fires
    // once.
    engine::Tween::Rotate(*transform(), point->transform()->rotation(), 0.5f).SetEase(engine::Ease::Linear);
}

void CameraScript::TweenCameraToBatsmanSelcion() {
    TweenTo(_Pont_BatSelction.get());
}

void CameraScript::TweenCameraTMeterTap() {
    TweenTo(_Pont_MeterTap.get());
}

void CameraScript::OnTweenComplete() {
    SetUiInput(true);
    mIsTweening = false;
}
void CameraScript::SetFarClipPlane() {
    engine::RaycastHit hit;
    const bool found = engine::Physics::Raycast(transform()->position(), transform()->forward(), hit,
                                                engine::Mathf::Infinity, _GroundMask);
    SetFarClip(GroundReachFarClip(FarClipFor(found ? hit.distance : -1.0f, mDefaultfarClip)));
}

float CameraScript::GroundReachFarClip(float farClip) const {
    const ChunkManager* ground = mGround.get();
    const engine::RenderSettings* look = world().FindService<engine::RenderSettings>();
    // Without streamed ground that follows the player there is no edge to hide, and the fitted
    // clip stands.
    if (!ground || !mCam || !ChunkManager::FOLLOW_PLAYER) return farClip;
    // Looking along a low view the ground ray meets the ground far off, and the fog would end past
    // the last streamed cell: keep where the fog hides everything within the streamed ground, over
    // the view's width (its lower corners and its middle row spread widest over the ground).
    const engine::Camera& cam = *mCam;
    const Vector3 eye = transform()->position();
    Vector3 left = cam.ViewportPointToRay(Vector3(0.0f, 0.5f, 0.0f)).direction;
    Vector3 right = cam.ViewportPointToRay(Vector3(1.0f, 0.5f, 0.0f)).direction;
    // Flattened onto the ground plane, so that the angles below compare headings and ignore pitch.
    const Vector3 ahead = Vector3(transform()->forward().x, 0.0f, transform()->forward().z).normalized();
    const auto wider = [&](const Vector3& a, const Vector3& b) {
        const auto cosine = [&](const Vector3& v) {
            return Vector3::Dot(Vector3(v.x, 0.0f, v.z).normalized(), ahead);
        };
        // The smaller cosine is the larger angle from ahead: 60 degrees (0.5) beats 30 degrees
        // (0.87).
        return cosine(b) < cosine(a) ? b : a;
    };
    left = wider(left, cam.ViewportPointToRay(Vector3(0.0f, 0.0f, 0.0f)).direction);
    right = wider(right, cam.ViewportPointToRay(Vector3(1.0f, 0.0f, 0.0f)).direction);
    // Less a step's camera travel: the clip is set before the rig moves.
    const float reach = ground->ReachFrom(eye, left, right) - kReachMargin;
    // Fog ends at this fraction of the far clip, hence the division below: a reach of 390 and a
    // fraction of 0.75 allow a clip of 520, whose fog ends at 390. Without fog the clip itself
    // ends at the reach.
    const float fogEnd = look && look->fog ? look->fogEndFraction : 1.0f;
    return engine::Mathf::Max(engine::Mathf::Min(farClip, reach / fogEnd), kLeastFarClip);
}

namespace {
// Where a point at the rig's origin lies in the world, as the rig's matrix gives it: for a root
// (with a unit turn and a finite pose) that is its position, plus zero as the matrix adds it (a -0
// comes out +0), with no matrix to build; otherwise the matrix.
Vector3 OriginOf(const engine::Transform& t) {
    if (!t.parent()) {
        const Vector3& p = t.localPosition();
        const Quaternion& q = t.localRotation();
        const Vector3& s = t.localScale();
        const auto unit = [](float v) { return std::fabs(v) <= 1.0f; };
        const auto modest = [](float v) { return std::fabs(v) <= 1e30f; };
        // A NaN fails these tests and takes the matrix way. The limits on turn and scale keep the
        // matrix entries finite; an infinite one times the zero point would give NaN instead of
        // the position.
        if (std::isfinite(p.x + p.y + p.z) && unit(q.x) && unit(q.y) && unit(q.z) && unit(q.w) &&
            modest(s.x) && modest(s.y) && modest(s.z))
            return {p.x + 0.0f, p.y + 0.0f, p.z + 0.0f};
    }
    return t.TransformPoint(Vector3::zero());
}
}  // namespace

void CameraScript::RacycastForLastCameraRenderPoint() {
    // The ray leaves the rig's origin turned down from its view, as from a child at the origin with
    // that local turn (the same products, without an object made in flight).
    static const Quaternion kRayTurn = Quaternion::Euler(Vector3(30.0f, 0.0f, 0.0f)).normalized();
    const engine::Transform* rig = transform();
    // The fixed turn is on the right, so it applies in the rig's own frame. From a level rig 10 m
    // above flat ground, the ray lands about 17 m ahead.
    const Vector3 forward = (rig->rotation() * kRayTurn).normalized() * Vector3::forward();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(OriginOf(*rig), forward, hit, engine::Mathf::Infinity, _GroundMask)) {
        tempPos->transform()->SetPosition(hit.point);
    } else if (_Target) {
        // When the ray misses the ground, the target's position stands in, so tempPos doesn't keep
        // an old point.
        tempPos->transform()->SetPosition(_Target->transform()->position());
    }
}
// Does nothing when there is no manager or event system.
void CameraScript::SetUiInput(bool on) {
    const GameManager* gm = GameManager::SharedInstance();
    if (gm && gm->_EventSystem) gm->_EventSystem->SetEnabled(on);
}
