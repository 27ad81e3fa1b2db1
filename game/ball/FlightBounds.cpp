/*
 * Checks a flight's duration, then its speed, then its distance on each axis, and puts the first
 * one out of bounds into the warning.
 */
#include "game/ball/FlightBounds.h"

#include <cmath>

#include "game/round/LogText.h"

std::string FlightBoundExceeded(float seconds, const engine::Vector3& position,
                                const engine::Vector3& velocity) {
    std::string why;
    // The comparisons are negated so that a NaN counts as out of bounds; a value exactly on a
    // bound still passes.
    if (!(seconds <= kMaxFlightSeconds))
        why = "the flight lasted " + LogNumber(kMaxFlightSeconds) + " s";
    else if (!(velocity.magnitude() <= kMaxBallSpeed))
        why = "the ball flies at " + LogNumber(velocity.magnitude()) + " m/s, above " +
              LogNumber(kMaxBallSpeed);
    else if (!(std::fabs(position.z) <= kMaxFlightDistance && std::fabs(position.x) <= kMaxFlightDistance &&
               std::fabs(position.y) <= kMaxFlightDistance))
        why = "the ball is more than " + LogNumber(kMaxFlightDistance) + " m away";
    if (why.empty()) return why;
    return "The shot is ended where the ball is: " + why + " (the design data allows shots far inside this)";
}
