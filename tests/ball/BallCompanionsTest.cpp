/*
 * Tests three helpers around the ball: its spin, the effect where it hits something, and the blob
 * shadow under it. The first two share one ball with a rigidbody and run through world ticks, as
 * they depend on physics. The shadow has its own scene with a ground box, and its LateUpdate is
 * called directly, so nothing else moves between setting a pose and checking it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/ball/BallHitVFX.h"
#include "game/ball/BallRotater.h"
#include "game/ball/BlobShadow.h"

using engine::Quaternion;
using engine::Vector3;
using State = GameManager::GamePlayState;

namespace {

class CompanionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The result is dropped: the call is made for its effect on the world, ahead of the first
        // body and collider.
        world.GetService<engine::PhysicsWorld>();
        engine::World::BuildScope scope(world);
        ball = world.CreateGameObject("Ball");
        rb = ball->AddComponent<engine::Rigidbody>();
        // With rotation frozen the physics step cannot turn the ball, so a measured turn comes
        // from the rotater alone. Without gravity the ball keeps the velocity a test gives it.
        rb->SetConstraints(engine::FreezeRotation);
        rb->SetUseGravity(false);
        ball->AddComponent<engine::SphereCollider>()->radius = 0.3f;
        rotater = ball->AddComponent<BallRotater>();
        vfx = ball->AddComponent<BallHitVFX>();
        // The template adds nothing to its object; its name is what the impact test searches for.
        vfx->_vfxPrefab = engine::Template("Impact", [](engine::GameObject&) {});
        // A mask with one bit per layer: only bit 8 is set, so layer 8 counts and layer 0 does
        // not.
        vfx->_collisionLayer = 1 << 8;
    }
    float PitchAfterOneStep() {
        ball->transform()->SetRotation(Quaternion::identity());
        world.Tick(0.02f);
        // Euler angles may come back as 359.8 for a small backward turn; the difference from 0
        // turns that into -0.2.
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
    // The incoming ball spins at a fixed -10 degrees per second, even at rest. After the hit the
    // rate follows the speed up to 90 degrees per second: 100 gives half, or 0.9 degrees a step,
    // so full speed is 200, and -300 is held at -1.8 degrees.
    const Case cases[] = {
        {State::BallCOME, {0, 0, 0}, -10.0f * 0.02f},
        {State::BALLHIT, {0, 0, 100}, 0.5f * 90.0f * 0.02f},  // half of full speed
        {State::BALLHIT, {0, 0, -300}, -90.0f * 0.02f},       // backwards, beyond full speed
        {State::RESULTUI, {0, 0, 100}, 0.0f},
    };
    for (const Case& c : cases) {
        rotater->CbGameManager_OnGamePlayStateSetEvent(c.state);
        // Only in the hit state is the body left to physics, where its velocity is what sets the
        // spin.
        rb->SetIsKinematic(c.state != State::BALLHIT);
        rb->SetVelocity(c.velocity);
        EXPECT_NEAR(PitchAfterOneStep(), c.degrees, 1e-3f) << static_cast<int>(c.state);
    }
    ball->transform()->SetRotation(Quaternion::Euler(40, 0, 0));
    // No tick follows: entering this state must itself put the ball upright, and exactly so.
    rotater->CbGameManager_OnGamePlayStateSetEvent(State::BALLDISTANCEUI);
    EXPECT_EQ(ball->transform()->rotation(), Quaternion::identity());
}

TEST_F(CompanionsTest, ImpactEffectOnlyOnTheChosenLayers) {
    for (int layer : {8, 0}) {
        SCOPED_TRACE(layer);
        engine::GameObject* ground = world.CreateGameObject("Ground" + std::to_string(layer));
        ground->layer = layer;
        // The grounds are 800 apart in x, so the second ball cannot touch the first ground. The
        // box is 1 high and centred at -0.5, which puts its top at 0.
        ground->transform()->SetPosition(Vector3(100.0f * layer, -0.5f, 0));
        ground->AddComponent<engine::BoxCollider>()->size = Vector3(20, 1, 20);
        rb->SetIsKinematic(false);
        ball->transform()->SetPosition(Vector3(100.0f * layer, 0.5f, 0));
        rb->SetVelocity(Vector3(0, -10, 0));
        // The ball's underside starts at 0.5 - 0.3 = 0.2 above the ground and falls 0.2 per step,
        // so five steps are enough for the contact.
        for (int i = 0; i < 5; ++i) world.Tick(0.02f);
        engine::GameObject* effect = world.Find("Impact");
        EXPECT_EQ(effect != nullptr, layer == 8);
        if (effect) {
            // The effect belongs at the contact point on the ground, not at the ball's centre,
            // which is about 0.3 higher.
            EXPECT_NEAR(effect->transform()->position().y, 0.0f, 0.05f);
            // Removed, with a tick after it, so that the second round does not find the first
            // round's effect.
            world.Destroy(effect);
        }
        world.Tick(0.02f);
    }
}

// Ground on layer 8 whose top is at -13.5, and a shadow projector with its disc above it.
class BlobShadowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.GetService<engine::PhysicsWorld>();
        engine::World::BuildScope scope(world);
        engine::GameObject* ground = world.CreateGameObject("Ground");
        ground->layer = 8;
        ground->transform()->SetPosition(Vector3(0, -14, 0));
        ground->AddComponent<engine::BoxCollider>()->size = Vector3(100, 1, 100);
        projector = world.CreateGameObject("Projector");
        disc = world.CreateGameObject("Disc", projector->transform());
        disc->AddComponent<engine::MeshFilter>(engine::Mesh::Disc(0.3f));
        // The alpha of 0.45 is the shadow at its darkest; the fade is measured against it.
        renderer = disc->AddComponent<engine::MeshRenderer>(engine::Material(engine::Color(0, 0, 0, 0.45f)));
        shadow = projector->AddComponent<BlobShadow>();
        shadow->disc = disc;
        shadow->groundMask = 1 << 8;
    }
    engine::World world;
    engine::GameObject* projector = nullptr;
    engine::GameObject* disc = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    BlobShadow* shadow = nullptr;
};

TEST_F(BlobShadowTest, LiesOnTheGroundBelowAndFadesWithHeight) {
    struct Case {
        float ballHeight;  // above the ground
        bool shown;
        float alpha;
    };
    // The expected alphas fit a fade that reaches nothing at a height of 60: 30 gives 0.45 * 0.5 =
    // 0.225, and at 61 the disc is switched off rather than drawn with zero alpha.
    const Case cases[] = {{0.3f, true, 0.45f}, {30.0f, true, 0.45f * 0.5f}, {61.0f, false, 0.0f}};
    for (const Case& c : cases) {
        // The projector hangs 2 above the ball, yet the expected fade goes by the ball's height.
        // For a height of 30 the projector is at -13.5 + 30 + 2 = 18.5.
        projector->transform()->SetPosition(Vector3(3, -13.5f + c.ballHeight + 2.0f, 7));
        shadow->LateUpdate();
        EXPECT_EQ(disc->activeSelf(), c.shown) << c.ballHeight;
        // A hidden disc has no position or alpha worth checking.
        if (!c.shown) continue;
        // The ground's top at -13.5 plus a lift of 0.02, with x and z taken from the projector.
        EXPECT_EQ(disc->transform()->position(), Vector3(3, -13.48f, 7));
        EXPECT_NEAR(renderer->material().color.a, c.alpha, 0.01f) << c.ballHeight;
    }
}

// However the projector is held (a plain root, turned, scaled, under a parent), the disc's local
// position is exactly what the inverse of the projector's matrix gives for the spot below.
TEST_F(BlobShadowTest, DiscSitsOnTheSpotBelowUnderAnyProjectorPose) {
    engine::GameObject* holder = world.CreateGameObject("Holder");
    struct Case {
        const char* name;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        bool held;
    };
    const Case cases[] = {
        {"plain", {3.3f, -3.1f, 7.7f}, Quaternion::identity(), Vector3::one(), false},
        {"at zero", {0.0f, 0.0f, -0.0f}, Quaternion::identity(), Vector3::one(), false},
        {"turned", {-2.6f, 1.9f, 4.1f}, Quaternion::Euler(Vector3(0, 35, 0)), Vector3::one(), false},
        {"scaled", {1.1f, -0.3f, 9.2f}, Quaternion::identity(), Vector3(2, 1, 0.5f), false},
        {"held", {0.7f, 2.2f, -5.9f}, Quaternion::identity(), Vector3::one(), true},
    };
    for (const Case& c : cases) {
        holder->transform()->SetPosition(Vector3(1.5f, 2.5f, -0.5f));
        // The parent comes first because position and rotation are then given in world space. In
        // the held case the holder at (1.5, 2.5, -0.5) makes the projector's local position (-0.8,
        // -0.3, -5.4). Passing null frees it again.
        projector->transform()->SetParent(c.held ? holder->transform() : nullptr);
        projector->transform()->SetPosition(c.position);
        projector->transform()->SetRotation(c.rotation);
        projector->transform()->SetLocalScale(c.scale);
        shadow->LateUpdate();
        engine::RaycastHit hit;
        // The test casts the same ray for itself, so the expected spot comes from the physics
        // world and not from the shadow's own result.
        ASSERT_TRUE(engine::Physics::Raycast(projector->transform()->position(), Vector3::down(), hit,
                                             engine::Mathf::Infinity, 1 << 8));
        // The lift goes along the surface normal, which on this flat ground is straight up.
        const Vector3 spot = hit.point + hit.normal * 0.02f;
        EXPECT_NEAR(spot.y, -13.48f, 1e-4f) << c.name;
        const Vector3 expected = projector->transform()->InverseTransformPoint(spot);
        const Vector3 local = disc->transform()->localPosition();
        // Compared exactly, without a tolerance: a shortcut for simple poses must give the very
        // floats that the general inverse gives.
        EXPECT_EQ(local.x, expected.x) << c.name;
        EXPECT_EQ(local.y, expected.y) << c.name;
        EXPECT_EQ(local.z, expected.z) << c.name;
        // Zero and minus zero compare equal, so the sign bit needs its own check; the case with z
        // at -0.0 is there for this. The local y is far from zero in all the cases and needs none.
        EXPECT_EQ(std::signbit(local.x), std::signbit(expected.x)) << c.name;
        EXPECT_EQ(std::signbit(local.z), std::signbit(expected.z)) << c.name;
    }
}
