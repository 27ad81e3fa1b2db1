#include "game/ball/FlightPrediction.h"

#include <algorithm>

using engine::Vector3;

FlightPrediction::FlightPrediction(const Vector3& position, const Vector3& velocity, const Vector3& gravity,
                                   float drag, float step)
    : position_(position),
      velocity_(velocity),
      gravity_(gravity),
      keep_(std::max(0.0f, 1.0f - drag * step)),
      step_(step) {}

void FlightPrediction::Step() {
    // The same operations, in the same order, as the physics step: a bit-for-bit match.
    Vector3 v = velocity_;
    v += gravity_ * step_;
    v *= keep_;
    velocity_ = v;
    position_ = position_ + velocity_ * step_;
    ++steps_;
}

void FlightPrediction::StepTo(int steps) {
    while (steps_ < steps) Step();
}
