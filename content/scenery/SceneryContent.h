#pragma once
// Stands, trees and boards around the pitch, and the hider on the camera that keeps the ball in view
// when one of them is in the way.
#include "engine/scene/World.h"

inline constexpr int kSceneryLayer = 9;

void BuildScenery(engine::World& world, engine::GameObject& camera, engine::GameObject& ball);
