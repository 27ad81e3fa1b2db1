/*
 * Computes bounce and rolling velocities from plain values, without touching a body; BallScript
 * applies the results.
 */
#include "game/ball/BounceRule.h"

#include "engine/core/Mathf.h"

using engine::Vector3;

float ShotPlaneElevation(const Vector3& r) {
    return Vector3::Angle(Vector3(0.0f, 0.0f, engine::Mathf::Sign(r.z)), Vector3(0.0f, r.y, r.z));
}

float ShotPlaneAngle(const Vector3& r) {
    return Vector3::Angle(Vector3::forward(), Vector3(0.0f, r.y, r.z));
}

BounceOutcome ApplyBounceRule(const Vector3& v, const Vector3& n, float ballBounce, float bounce,
                              float energyLoss) {
    BounceOutcome out;
    out.reflected = v - n * (2.0f * Vector3::Dot(v, n));
    if (ShotPlaneElevation(out.reflected) > 5.0f && engine::Mathf::Abs(v.y) > 10.0f) {
        const Vector3 r = out.reflected;
        // With v (0, -20, 30), n straight up, ballBounce 0.5, bounce 0.8 and energyLoss 0.9, the
        // reflection (0, 20, 30) becomes (0, 8, 27).
        out.reflected = Vector3(r.x * energyLoss, r.y * ballBounce * bounce, r.z * energyLoss);
        out.applied = true;
    }
    return out;
}

Vector3 ApplyRollingFriction(const Vector3& v, float friction, float dt) {
    // Friction 0.5 over 0.02 s keeps 0.99 of the horizontal speed.
    const float keep = 1.0f - friction * dt;
    return Vector3(v.x * keep, v.y, v.z * keep);
}
