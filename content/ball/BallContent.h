#pragma once
// The ball of the start scene: the ball object (tag "BALL") with its body, collider, spin and impact
// effect, its shadow, the bowling curve, the perfect-shot effect, the floating milestone label and
// the end-of-round distance markers.
#include "engine/scene/World.h"

namespace engine {
class RectTransform;
}
class BallScript;

struct BallSceneParts {
    // The start scene's UI canvas; the milestone label and the screen markers go under it.
    engine::RectTransform* canvas = nullptr;
};

// Builds the ball into `world`; the caller wires the returned controller into GameManager.
BallScript* BuildBall(engine::World& world, const BallSceneParts& parts);
