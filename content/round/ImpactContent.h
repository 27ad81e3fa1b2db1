#pragma once
// The hit's weight and the flight's news: the camera's shake, the flash over the screen, the hold
// on a hit, and the banner when the ball passes the best distance or the level's target. The
// tuning is here.
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void BuildImpact(engine::World& world, engine::GameObject& camera);
