#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/level/LevelScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/sceneload/SceneManager.h"
#include "game/ball/BallScript.h"
#include "game/camera/CameraScript.h"
#include "game/data/GameDataScriptable.h"
#include "game/ground/ChunkManager.h"
#include "tests/support/game/ShippedDesign.h"
#include "tests/support/game/TestBall.h"

using engine::Vector3;

namespace {

// The level's ground around the origin and the game's ball on its surface tables, rolling.
class SeamRollTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ChunkManager::FOLLOW_PLAYER = false;
        data = LoadShippedDesign();
        ASSERT_TRUE(data);
        world.GetService<engine::PhysicsWorld>();
        world.CreateGameObject("Camera")->AddComponent<CameraScript>();
        RegisterLevelScene(world);
        ASSERT_TRUE(engine::SceneManager::LoadScene(kLevelSceneName, engine::LoadSceneMode::Additive));
        world.FindObjectOfType<ChunkManager>()->Initgrids();
        engine::World::BuildScope scope(world);
        const TestBall b = AddTestBall(world, data);
        b.sphere->material.bounciness = 0.45f;
        b.sphere->material.friction = 0.05f;
        b.sphere->material.frictionCombine = engine::PhysicMaterialCombine::Minimum;
        rb = b.rb;
        ball = b.script;
        world.Tick(0.02f);  // the ball parks itself on its first frame
    }
    // The ground's streaming follows the player again for the next test in this program.
    void TearDown() override { ChunkManager::FOLLOW_PLAYER = true; }

    engine::World world;
    std::shared_ptr<GameDataScriptable> data;
    engine::Rigidbody* rb = nullptr;
    BallScript* ball = nullptr;
};

}  // namespace

// A ball rolling on the flat ground crosses the seams between road and grass and between chunks,
// along and across the shot, without being thrown up or slowed by an edge.
TEST_F(SeamRollTest, RollsAcrossSeamsWithoutHops) {
    struct Roll {
        const char* name;
        Vector3 start, velocity;
    };
    const float top = kGroundHeight + 0.3f;
    for (const Roll r :
         {Roll{"along, slow", {3, top, 30}, {0, 0, 6}}, Roll{"along, fast", {3, top, 20}, {0, 0, 45}},
          Roll{"along, slanting", {20, top, 20}, {14, 0, 30}}, Roll{"across", {20, top, 10}, {25, 0, 0}}}) {
        SCOPED_TRACE(r.name);
        ball->StopRigidBody();
        ball->transform()->SetPosition(r.start);
        ball->HitBall(r.velocity);
        ball->EnableColl();
        float highest = 0.0f, lowest = 0.0f;
        for (int i = 0; i < 250; ++i) {
            world.Tick(0.02f);
            highest = std::max(highest, rb->velocity().y);
            lowest = std::min(lowest, rb->velocity().y);
            const Vector3 p = ball->transform()->position();
            ASSERT_NEAR(p.y, top, 0.01f) << "step " << i << " at (" << p.x << ", " << p.z << ")";
        }
        // A ball coming to rest just past a seam may settle with a jitter of a few centimetres a
        // second; an edge used to throw it up at metres a second.
        EXPECT_LT(highest, 0.1f);
        EXPECT_GT(lowest, -0.1f);
    }
}
