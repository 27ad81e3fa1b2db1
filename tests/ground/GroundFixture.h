#pragma once
// A small endless ground: a pool of plain chunks (one marked as the first), a streamer and an
// observer standing in for the camera's ground marker.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/camera/CameraScript.h"
#include "game/ground/Chunk.h"
#include "game/ground/ChunkManager.h"
#include "game/ground/PoolManager.h"

inline engine::Template ChunkTemplate(const std::string& name, bool first) {
    return engine::Template(
        name, [first](engine::GameObject& root) { root.AddComponent<Chunk>()->isFirstChunk = first; });
}

class GroundFixture : public ::testing::Test {
  protected:
    // A pool of `poolSize` chunks (the first template marked) and a streamer over cells of the
    // given size and extent.
    void Build(int poolSize, int sizeX, int sizeZ, ChunkCount count, bool useQueue) {
        engine::World::BuildScope scope(world);
        camera = world.CreateGameObject("Camera")->AddComponent<CameraScript>();
        pool = world.CreateGameObject("Pool")->AddComponent<PoolManager>();
        pool->poolObject.push_back(ChunkTemplate("ChunkFirst", true));
        for (int i = 1; i < poolSize; ++i)
            pool->poolObject.push_back(ChunkTemplate("Chunk" + std::to_string(i), false));
        manager = world.CreateGameObject("ChunkManager")->AddComponent<ChunkManager>();
        manager->chunkSizeX = sizeX;
        manager->chunkSizeZ = sizeZ;
        manager->chunkCount = count;
        manager->useQueue = useQueue;
        manager->poolManger = pool;
    }
    void SetUp() override { ChunkManager::FOLLOW_PLAYER = true; }
    void TearDown() override { ChunkManager::FOLLOW_PLAYER = true; }

    engine::GameObject* observer() const { return camera->tempPos.get(); }
    void Frame() { world.Tick(1.0f / 60.0f); }
    bool Loaded(int x, int z) const { return manager->FindChunkIndex(x, z) >= 0; }

    engine::World world;
    CameraScript* camera = nullptr;
    PoolManager* pool = nullptr;
    ChunkManager* manager = nullptr;
};
