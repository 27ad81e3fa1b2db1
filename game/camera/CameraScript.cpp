#include "game/camera/CameraScript.h"

#include "engine/core/Mathf.h"
#include "engine/time/Time.h"

using engine::GameObject;
using engine::Mathf::InverseLerp;
using engine::Quaternion;
using engine::Vector3;

float CameraScript::FollowSpeedFor(const QVNCamContainer& c, float speed) {
    const float k = InverseLerp(c._MinMag, c._MaxMag, speed);
    return c._UseDamp ? engine::Mathf::Lerp(c._MinMoveDamp, c._MaxMoveDamp, k)
                      : engine::Mathf::Lerp(c._MinMoveSPeed, c._MaxMoveSPeed, k);
}

Vector3 CameraScript::FollowOffsetFor(const QVNCamContainer& c, float speed) {
    return Vector3::Lerp(c._MinOffSetVector, c._MaxOffSetVector, InverseLerp(c._MinMag, c._MaxMag, speed));
}

float CameraScript::FarClipFor(float distance, float defaultFarClip) {
    return distance < 0.0f ? defaultFarClip : engine::Mathf::Max(distance + 100.0f, defaultFarClip);
}

void CameraScript::Awake() { tempPos = world().CreateGameObject("tempPos"); }

void CameraScript::OnEnable() {}

void CameraScript::OnDisable() {}

void CameraScript::FolowCamera(const Vector3& initialVector_) {
    mFollowBallCamera = true;
    mRotationVetor = Quaternion::LookRotation(initialVector_, Vector3::up());
}

void CameraScript::FixedUpdate() {
    if (mFollowBallCamera && !mIsCameraShaking) FollowStep();
}

void CameraScript::FollowStep() {}

void CameraScript::JumpTo(const GameObject* point) {
    if (point) transform()->SetPositionAndRotation(point->transform()->position(), point->transform()->rotation());
}

void CameraScript::TweenTo(const GameObject*) {}
void CameraScript::TweenCameraToBatsmanSelcion() {}
void CameraScript::TweenCameraTMeterTap() {}
void CameraScript::OnTweenComplete() { mIsTweening = false; }
void CameraScript::SetFarClipPlane() {}
void CameraScript::RacycastForLastCameraRenderPoint() {}
void CameraScript::EnavleClouds() {}
void CameraScript::DisableClouds() {}
void CameraScript::OnCamearaShakeComeplete() {}
