#pragma once
// The ball of the start scene: the ball object (tag "BALL") with its body, collider, spin and impact
// effect, its shadow, the bowling curve, the perfect-shot effect, the floating milestone label and
// the end-of-round distance markers.
#include "content/camera/CameraContent.h"
#include "engine/scene/World.h"

namespace engine {
class RectTransform;
}
class BallScript;

// A cricket ball, drawn and colliding a little larger than life so it reads on a phone screen.
inline constexpr float kBallRadius = 0.3f;
inline constexpr float kBallMass = 0.16f;

struct BallSceneParts {
    // The start scene's UI canvas; the milestone label and the screen markers go under it.
    engine::RectTransform* canvas = nullptr;
};

// Builds the ball into `world`; the caller wires the returned controller into GameManager.
BallScript* BuildBall(engine::World& world, const BallSceneParts& parts);
