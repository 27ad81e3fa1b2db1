#pragma once
// The last guard of a round: a flight or a roll the design data should never allow (too long, too
// fast, too far) ends the shot where the ball is, with one warning, instead of hanging the round.
// The design data's own checks keep every shot they allow well inside these (docs/design-data.md).
#include <string>

#include "engine/core/Vector3.h"

// Game seconds from the hit: the strongest, steepest shot the design data allows lands and settles in
// about seven minutes.
inline constexpr float kMaxFlightSeconds = 600.0f;
// m/s: the design data allows launches up to 480 m/s; boosters add a little.
inline constexpr float kMaxBallSpeed = 2000.0f;
// Metres from the bat: beyond this a float no longer places the ball to the centimetre.
inline constexpr float kMaxFlightDistance = 1e6f;

// Empty while the ball is within the bounds; else the warning that ends the shot.
std::string FlightBoundExceeded(float seconds, const engine::Vector3& position,
                                const engine::Vector3& velocity);
