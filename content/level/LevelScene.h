#pragma once
// The level scene, loaded on top of the start scene: the chunk pool with the ground and road
// chunks (surfaces tagged "Ground" and "Road", top at y = -13.5) and the chunk streamer.
#include "engine/scene/World.h"

// The name GameManager::_LevelToLoad uses.
inline constexpr const char* kLevelSceneName = "Level";
// Height of the ground's top surface.
inline constexpr float kGroundHeight = -13.5f;

void BuildLevelScene(engine::World& world);
