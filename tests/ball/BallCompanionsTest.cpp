#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "game/ball/BallHitVFX.h"
#include "game/ball/BallRotater.h"

using engine::Quaternion;
using engine::Vector3;
using State = GameManager::GamePlayState;

namespace {

class CompanionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.GetService<engine::PhysicsWorld>();
        engine::World::BuildScope scope(world);
        ball = world.CreateGameObject("Ball");
        rb = ball->AddComponent<engine::Rigidbody>();
        rb->SetConstraints(engine::FreezeRotation);
        rb->SetUseGravity(false);
        ball->AddComponent<engine::SphereCollider>()->radius = 0.3f;
        rotater = ball->AddComponent<BallRotater>();
        vfx = ball->AddComponent<BallHitVFX>();
        vfx->_vfxPrefab = engine::Template("Impact", [](engine::GameObject&) {});
        vfx->_collisionLayer = 1 << 8;
    }
    float PitchAfterOneStep() {
        ball->transform()->SetRotation(Quaternion::identity());
        world.Tick(0.02f);
        return engine::Mathf::DeltaAngle(0.0f, ball->transform()->eulerAngles().x);
    }
    engine::World world;
    engine::GameObject* ball = nullptr;
    engine::Rigidbody* rb = nullptr;
    BallRotater* rotater = nullptr;
    BallHitVFX* vfx = nullptr;
};

}  // namespace

TEST_F(CompanionsTest, SpinFollowsTheStateAndTheBallsSpeed) {
    struct Case {
        State state;
        Vector3 velocity;
        float degrees;  // about X in one 0.02 s step
    };
    const Case cases[] = {
        {State::BallCOME, {0, 0, 0}, -10.0f * 0.02f},
        {State::BALLHIT, {0, 0, 100}, 0.5f * 90.0f * 0.02f},  // half of full speed
        {State::BALLHIT, {0, 0, -300}, -90.0f * 0.02f},       // backwards, beyond full speed
        {State::RESULTUI, {0, 0, 100}, 0.0f},
    };
    for (const Case& c : cases) {
        rotater->CbGameManager_OnGamePlayStateSetEvent(c.state);
        rb->SetIsKinematic(c.state != State::BALLHIT);
        rb->SetVelocity(c.velocity);
        EXPECT_NEAR(PitchAfterOneStep(), c.degrees, 1e-3f) << static_cast<int>(c.state);
    }
    ball->transform()->SetRotation(Quaternion::Euler(40, 0, 0));
    rotater->CbGameManager_OnGamePlayStateSetEvent(State::BALLDISTANCEUI);
    EXPECT_EQ(ball->transform()->rotation(), Quaternion::identity());
}

TEST_F(CompanionsTest, ImpactEffectOnlyOnTheChosenLayers) {
    for (int layer : {8, 0}) {
        SCOPED_TRACE(layer);
        engine::GameObject* ground = world.CreateGameObject("Ground" + std::to_string(layer));
        ground->layer = layer;
        ground->transform()->SetPosition(Vector3(100.0f * layer, -0.5f, 0));
        ground->AddComponent<engine::BoxCollider>()->size = Vector3(20, 1, 20);
        rb->SetIsKinematic(false);
        ball->transform()->SetPosition(Vector3(100.0f * layer, 0.5f, 0));
        rb->SetVelocity(Vector3(0, -10, 0));
        for (int i = 0; i < 5; ++i) world.Tick(0.02f);
        engine::GameObject* effect = world.Find("Impact");
        EXPECT_EQ(effect != nullptr, layer == 8);
        if (effect) {
            EXPECT_NEAR(effect->transform()->position().y, 0.0f, 0.05f);
            world.Destroy(effect);
        }
        world.Tick(0.02f);
    }
}
