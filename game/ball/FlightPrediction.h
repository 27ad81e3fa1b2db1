#pragma once
// The ball's free flight as the physics world steps it: each fixed step the velocity first takes
// gravity and then the drag, and the position then moves by the new velocity times the step. The
// spawner lays the pickups with it, so a pickup on the path sits where the ball will be at one of
// its steps, whatever the launch speed and however long the flight. (A closed-form arc drifts off
// the stepped one by about g * step / 2 per second of flight.)
#include "engine/core/Vector3.h"

class FlightPrediction {
  public:
    // From `position` with `velocity` (m/s), steps of `step` seconds, `drag` per second.
    FlightPrediction(const engine::Vector3& position, const engine::Vector3& velocity,
                     const engine::Vector3& gravity, float drag, float step);

    // One physics step of free flight.
    void Step();
    // Steps on until `steps` steps have been taken since the start.
    void StepTo(int steps);

    const engine::Vector3& position() const { return position_; }
    const engine::Vector3& velocity() const { return velocity_; }
    int steps() const { return steps_; }
    float step() const { return step_; }

  private:
    engine::Vector3 position_, velocity_, gravity_;
    float keep_;  // share of the velocity the drag leaves after a step
    float step_;
    int steps_ = 0;
};
