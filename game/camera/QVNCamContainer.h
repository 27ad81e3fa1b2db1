#pragma once
// The camera's follow tuning: how far behind the ball it sits and how fast it catches up, both by
// the ball's speed, and the height from which the clouds show.
#include <string>

#include "engine/core/Vector3.h"

struct QVNCamContainer {
    std::string name;
    // Ball speed range (m/s) mapped to 0..1.
    float _MinMag = 0.0f;
    float _MaxMag = 0.0f;
    // Follow speed range for linear smoothing (per second).
    float _MinMoveSPeed = 0.0f;
    float _MaxMoveSPeed = 0.0f;
    // Offset from the followed object at the slow and fast ends.
    engine::Vector3 _MinOffSetVector;
    engine::Vector3 _MaxOffSetVector;
    // Smooth-time range for damped smoothing (seconds).
    float _MinMoveDamp = 0.0f;
    float _MaxMoveDamp = 0.0f;
    bool _UseDamp = false;
    // Height of the followed object from which the clouds appear.
    float cameraMaxY = 0.0f;
};
