#include <gtest/gtest.h>

#include <cmath>

#include "content/level/LevelScene.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sceneload/SceneManager.h"
#include "game/camera/CameraScript.h"
#include "game/ground/Chunk.h"
#include "game/ground/ChunkManager.h"
#include "game/ground/PoolManager.h"

using engine::Vector3;

namespace {

class LevelSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ChunkManager::FOLLOW_PLAYER = true;
        camera = world.CreateGameObject("Camera")->AddComponent<CameraScript>();
        RegisterLevelScene(world);
        ASSERT_TRUE(engine::SceneManager::LoadScene(kLevelSceneName, engine::LoadSceneMode::Additive));
        manager = world.FindObjectOfType<ChunkManager>();
        ASSERT_NE(manager, nullptr);
        manager->Initgrids();
    }
    engine::World world;
    CameraScript* camera = nullptr;
    ChunkManager* manager = nullptr;
};

}  // namespace

TEST_F(LevelSceneTest, EveryChunkIsGroundAndRoadWithItsTopAtTheGroundHeight) {
    const PoolManager* pool = world.FindObjectOfType<PoolManager>(true);
    ASSERT_NE(pool, nullptr);
    // One neighbourhood of plain chunks besides the start chunk, which stays at cell (0, 0).
    EXPECT_EQ(static_cast<int>(pool->allObject.size()), manager->neighbourhoodSize() + 1);
    EXPECT_EQ(manager->_chunkList[0]->name, "Chunk_Start");
    for (const auto& chunk : manager->_chunkList) {
        int ground = 0, road = 0;
        for (engine::Transform* part : chunk->transform()->children()) {
            const engine::GameObject* go = part->gameObject();
            if (go->tag != "Ground" && go->tag != "Road") continue;
            (go->tag == "Road" ? road : ground)++;
            EXPECT_EQ(go->layer, kGroundLayer);
            ASSERT_NE(go->GetComponent<engine::MeshRenderer>(), nullptr);
            // The surface a ball meets is the collider's top (the grass's tufts stand above it).
            const auto* box = go->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            const float top = go->transform()->position().y + static_cast<const Vector3&>(box->center).y +
                              static_cast<const Vector3&>(box->size).y / 2.0f;
            EXPECT_NEAR(top, kGroundHeight, 1e-4f) << chunk->name << "/" << go->name;
        }
        EXPECT_EQ(ground, 1) << chunk->name;
        EXPECT_EQ(road, 1) << chunk->name;
    }
}

// The camera's marker runs ahead at the speed of the hardest shots: at any frame rate the whole
// neighbourhood ahead of it (as far as the camera sees) is loaded on every frame once the first
// centre change has been made (the chunks see the marker on physics steps, which a 60 fps frame may
// lack, so from the cell it stood in a frame before).
TEST_F(LevelSceneTest, GroundStreamsAheadOfAFastMarkerWithoutGaps) {
    engine::ScopedLogCapture log;
    engine::GameObject* marker = camera->tempPos.get();
    const float speed = 160.0f;
    for (const float fps : {10.0f, 60.0f}) {
        manager->Initgrids();
        for (int frame = 0; frame < static_cast<int>(fps) * 8; ++frame) {
            const float z = speed * static_cast<float>(frame) / fps;
            marker->transform()->SetPosition(Vector3(0.4f * z, kGroundHeight, z));
            world.Tick(1.0f / fps);
            const float before = z - speed / fps;
            const int cx = static_cast<int>(std::lround(0.4f * before / kChunkSize));
            const int cz = static_cast<int>(std::lround(before / kChunkSize));
            for (int ahead = 0; ahead <= kChunkCount.forward; ++ahead)
                ASSERT_GE(manager->FindChunkIndex(cx, cz + ahead), 0)
                    << fps << " fps: gap at z " << z << " +" << ahead;
        }
    }
    // The start chunk was never asked to stand in for a plain one.
    EXPECT_EQ(log.Count("Defaualt not found Plase mark default in prefab"), 0);
    EXPECT_EQ(log.Count("Pool Is full"), 0);
}

// Under the chunks an endless floor, tagged and layered like the grass, catches what finds no chunk.
TEST_F(LevelSceneTest, AnEndlessFloorLiesJustUnderTheChunks) {
    const int ground = kGroundAndFloorMask;
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(Vector3(3, 50, 10), Vector3::down(), hit, 100.0f, ground));
    EXPECT_NEAR(hit.point.y, kGroundHeight, 1e-4f);
    for (const Vector3 far : {Vector3(0, 50, 2000), Vector3(-900, 50, 40000)}) {
        ASSERT_TRUE(engine::Physics::Raycast(far, Vector3::down(), hit, 100.0f, ground));
        EXPECT_NEAR(hit.point.y, kGroundHeight - kFloorDrop, 1e-4f);
        EXPECT_EQ(hit.collider->gameObject()->tag, "Ground");
        EXPECT_EQ(hit.collider->GetComponent<engine::Renderer>(), nullptr);
    }
}
