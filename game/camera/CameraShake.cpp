/*
 * Turns impact trauma into a small sideways offset and a roll added to the drawn pose. LateUpdate
 * drains the trauma and moves the clock on, while DrawPose only reads both, so asking for the pose
 * twice in a frame gives the same shake. Enabling puts this source in front of the current one and
 * disabling hands the slot back.
 */
#include "game/camera/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"

namespace {
constexpr float kTwoPi = 6.28318530718f;
// Smooth jitter in -1..1: two sines whose periods never line up.
float Jitter(float t, float phase) {
    return 0.6f * std::sin(kTwoPi * t + phase) + 0.4f * std::sin(kTwoPi * 1.73f * t + 2.1f * phase + 1.0f);
}
}  // namespace

void CameraShake::AddTrauma(float amount) {
    mTrauma = std::clamp(mTrauma + amount, 0.0f, 1.0f);
}

void CameraShake::OnEnable() {
    const engine::DrawPoseSource* current = transform()->drawPoseSource();
    // Without this check a repeated enable would store this source as its own underlying one, and
    // DrawPose would call itself without end.
    if (current != this) mUnder = current;
    transform()->SetDrawPoseSource(this);
}

void CameraShake::OnDisable() {
    // A source that took the slot later stays in place.
    if (transform()->drawPoseSource() == this) transform()->SetDrawPoseSource(mUnder);
    mTrauma = 0.0f;
}

void CameraShake::LateUpdate() {
    if (mTrauma <= 0.0f) return;
    const float dt = engine::Time::unscaledDeltaTime();
    mClock += dt;
    mTrauma = std::max(0.0f, mTrauma - decayPerSecond * dt);
}

bool CameraShake::DrawPose(engine::Vector3& position, engine::Quaternion& rotation) const {
    const bool moved = mUnder && mUnder->DrawPose(position, rotation);
    if (mTrauma <= 0.0f) return moved;
    if (!moved) {
        position = transform()->position();
        rotation = transform()->rotation();
    }
    const float shake = mTrauma * mTrauma;
    const float t = mClock * frequency;
    position += rotation * engine::Vector3(maxOffset * shake * Jitter(t, 0.0f),
                                           maxOffset * shake * Jitter(t, 1.7f), 0.0f);
    rotation = rotation * engine::Quaternion::Euler(0.0f, 0.0f, maxRollDegrees * shake * Jitter(t, 3.1f));
    return true;
}
