#pragma once
// The level scene, loaded on top of the start scene: the chunk pool with the ground chunks and the
// chunk streamer. Every chunk is grass crossed by a road along X; the surfaces are tagged "Ground"
// and "Road", lie on kGroundLayer and have their top at y = kGroundHeight.
#include "engine/scene/World.h"
#include "game/ground/Grid.h"

class ChunkManager;

// The name GameManager::_LevelToLoad uses.
inline constexpr const char* kLevelSceneName = "Level";
// Height of the ground's top surface.
inline constexpr float kGroundHeight = -13.5f;
// Layer of the ground and road surfaces (the camera's ground mask).
inline constexpr int kGroundLayer = 8;
// One cell of the endless ground, in metres, and how far the loaded neighbourhood reaches.
inline constexpr int kChunkSize = 50;
inline constexpr ChunkCount kChunkCount{6, 1, 2, 2};
// The floor under the chunks: an endless physics-only surface tagged like the grass, this far below
// the ground's top (beyond contact distance, so a ball on a chunk never touches it too), so a ball,
// a camera ray or a line test meets ground even where no chunk has been placed yet.
inline constexpr float kFloorDrop = 0.05f;
// The road's band within a chunk, along Z from the chunk's centre.
inline constexpr float kRoadNearZ = -22.0f;
inline constexpr float kRoadFarZ = -12.0f;

// Builds the level scene's objects into `world`; returns the streamer.
ChunkManager* BuildLevelScene(engine::World& world);
// Registers the level scene under kLevelSceneName with the world's scene loader.
void RegisterLevelScene(engine::World& world);
