#pragma once
// The level scene, loaded on top of the start scene: the chunk pool with the ground chunks and the
// chunk streamer. Every chunk is grass with a road along X at its near edge; the surfaces are tagged "Ground"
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
// One cell of the endless ground, in metres, and how far the loaded neighbourhood reaches: 650 m
// ahead of the camera's ground marker and 350 m to each side, as far as the camera sees through its
// fog at any height, in a straight or a slanting shot.
inline constexpr int kChunkSize = 100;
inline constexpr ChunkCount kChunkCount{6, 1, 3, 3};
// The floor under the chunks: an endless physics-only surface tagged like the grass, this far below
// the ground's top (beyond contact distance, so a ball on a chunk never touches it too), so the ball
// and the line tests meet ground even where no chunk has been placed yet. It has a layer of its own:
// the camera sizes its view by the streamed ground alone.
inline constexpr float kFloorDrop = 0.05f;
inline constexpr int kFloorLayer = 9;
// What the ball, its shadow and the pickups count as ground.
inline constexpr int kGroundAndFloorMask = (1 << kGroundLayer) | (1 << kFloorLayer);
// Width of the road's band along Z, at the near edge of every chunk.
inline constexpr float kRoadWidth = 10.0f;

// Builds the level scene's objects into `world`; returns the streamer.
ChunkManager* BuildLevelScene(engine::World& world);
// Registers the level scene under kLevelSceneName with the world's scene loader.
void RegisterLevelScene(engine::World& world);
