#pragma once
// The ball's bounce on ground and road, on top of the velocity the physics engine reports when a
// contact begins: a steep, fast hit is reflected and scaled by the surface's values; anything
// gentler keeps the engine's own response.
#include "engine/core/Vector3.h"

struct BounceOutcome {
    // The reflected velocity; scaled by the surface when `applied`.
    engine::Vector3 reflected;
    // The rule replaced the body's velocity with `reflected`.
    bool applied = false;
};

// Elevation (0..90 degrees) of the motion `r` in the vertical plane of the shot, measured from the
// nearer of +Z and -Z.
float ShotPlaneElevation(const engine::Vector3& r);
// Angle (0..180 degrees) between +Z and the motion `r` in the shot plane; above 90 when moving back.
float ShotPlaneAngle(const engine::Vector3& r);

// `v` the velocity at contact, `n` the contact normal, `ballBounce` the upgrade factor, `bounce` and
// `energyLoss` the surface's multipliers of the reflected vertical and horizontal speed.
BounceOutcome ApplyBounceRule(const engine::Vector3& v, const engine::Vector3& n, float ballBounce,
                              float bounce, float energyLoss);

// Rolling friction over one physics step of `dt` seconds with the surface's `friction`.
engine::Vector3 ApplyRollingFriction(const engine::Vector3& v, float friction, float dt);
