#pragma once
// A ballistic launch: the velocity to start with and the seconds to the target.
#include "engine/core/Vector3.h"

struct LaunchData {
    engine::Vector3 initialVelocity;
    float timeToTarget = 0.0f;
};
