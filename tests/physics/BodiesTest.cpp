// Rigid bodies: gravity, impulses, kinematic moves, static colliders that follow their objects,
// and the same results run to run.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Physics.h"
#include "tests/physics/PhysicsScene.h"
#include "tests/support/AllocationCounter.h"

namespace physics_test {
namespace {

// A step lasts 0.02 s, so ten steps give 0.2 s: 9.81 * 0.2 = 1.962 m/s downwards. After the switch
// to 5 along z, the next ten steps add 1 m/s there and leave the y speed alone. New gravity must
// thus reach bodies that already exist, and switching it off for a body keeps the speed gained.
TEST(Bodies, GravityIsReadAndWrittenAtRunTime) {
    PhysicsScene s;
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    GameObject* ball = s.Ball("Ball", {0, 100, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    s.Step(10);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 1e-4f);
    Physics::SetGravity({0, 0, 5});
    s.Step(10);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
    rb->SetUseGravity(false);
    s.Step(10);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
}

TEST(Bodies, ImpulseChangesVelocityByImpulseOverMass) {
    PhysicsScene s;
    GameObject* ball = s.Ball("Ball", {0, 100, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(2.0f);
    rb->SetVelocity({1, 0, 0});
    rb->AddForce({0, 10, 20}, ForceMode::Impulse);
    // Checked before any step: an impulse acts at once. 10 / 2 and 20 / 2 are added to the
    // velocity the body already had, giving (1, 5, 10).
    EXPECT_EQ(rb->velocity(), Vector3(1, 5, 10));
    s.Step();
    EXPECT_NEAR(rb->velocity().y, 5.0f, 1e-5f);
    EXPECT_NEAR(ball->transform()->position().y, 100.0f + 5.0f * 0.02f, 1e-4f);
    // A steady force spreads over the step: 10 N on 2 kg for 0.02 s.
    rb->AddForce({10, 0, 0});
    s.Step();
    EXPECT_NEAR(rb->velocity().x, 1.0f + 5.0f * 0.02f, 1e-5f);
}

// Gravity must not move a kinematic body, not even by a rounding error, hence the exact
// comparisons. MovePosition takes effect in the next step and reaches its target in full.
TEST(Bodies, KinematicBodyStaysWhereItIsPutAndMovePositionGetsThereInOneStep) {
    PhysicsScene s;
    GameObject* ball = s.Ball("Ball", {0, 10, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    s.Step(20);
    EXPECT_EQ(ball->transform()->position(), Vector3(0, 10, 0));
    rb->MovePosition({0, 12, 3});
    s.Step();
    EXPECT_EQ(ball->transform()->position(), Vector3(0, 12, 3));
    // Back to dynamic with the velocity it is given.
    rb->SetIsKinematic(false);
    // The move above covered 3 m along z in one step, which as a velocity would be 150 m/s. None
    // of it may remain: z advances by just 10 * 0.02 = 0.2 m.
    rb->SetVelocity({0, 0, 10});
    s.Step();
    EXPECT_NEAR(ball->transform()->position().z, 3.0f + 10.0f * 0.02f, 1e-4f);
}

// The position written replaces the 0.08 m travelled in the first step, so z is 0 again and then
// 0.08 after the second. The jump of 990 m must not be turned into a velocity.
TEST(Bodies, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    PhysicsScene s;
    GameObject* ball = s.Ball("Ball", {0, 10, 0}, 0.5f, {0, 0, 4});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    s.Step();
    ball->transform()->SetPosition({0, 1000, 0});
    s.Step();
    EXPECT_NEAR(ball->transform()->position().y, 1000.0f, 1e-3f);
    EXPECT_NEAR(ball->transform()->position().z, 4.0f * 0.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 4.0f, 1e-5f);
}

TEST(Bodies, StaticGroundFollowsItsChunkWhenTheChunkIsPlacedElsewhere) {
    PhysicsScene s;
    GameObject* chunk = s.world.CreateGameObject("Chunk");
    // The box is 1 m tall and centred at -0.5, which puts its top at y = 0; a resting ball of
    // radius 0.5 then has its centre at 0.5.
    GameObject* ground = s.Box("Ground", {0, -0.5f, 0}, {4, 1, 4});
    ground->transform()->SetParent(chunk->transform());
    GameObject* ball = s.Ball("Ball", {0, 2, 0});
    auto* log = ball->AddComponent<ContactLog>();
    s.Step(100);
    ASSERT_EQ(log->Count("enter"), 1);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    // The pool places the chunk far away: the ball loses its ground and falls.
    chunk->transform()->SetPosition({100, 0, 0});
    s.Step(50);
    EXPECT_EQ(log->Count("exit"), 1);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
    // And lands on it where it was placed.
    ball->transform()->SetPosition({100, 2, 0});
    // A teleport keeps the velocity, so the speed gathered in the fall is cleared before the
    // second landing.
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
    s.Step(100);
    EXPECT_EQ(log->Count("enter"), 2);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
}

// Plays the life of a pooled chunk: in use, parked, placed again under the ball, and once more.
// The count of begins goes 1, 2, 3, one for each landing, so a contact left over from before the
// parking would show.
TEST(Bodies, PooledGroundSwitchedOffAndBackOnElsewhereWorksAgainWithoutNewObjects) {
    PhysicsScene s;
    GameObject* chunk = s.world.CreateGameObject("Chunk");
    GameObject* ground = s.Box("Ground", {0, -0.5f, 0}, {4, 1, 4});
    ground->transform()->SetParent(chunk->transform());
    GameObject* ball = s.Ball("Ball", {0, 1, 0});
    auto* log = ball->AddComponent<ContactLog>();
    s.Step(60);
    ASSERT_EQ(log->Count("enter"), 1);
    // Back to the pool: the ball falls, and hears nothing of a collider that is gone.
    chunk->SetActive(false);
    s.Step(30);
    // Unlike ground that is moved away, ground that is switched off sends no contact end.
    EXPECT_EQ(log->Count("exit"), 0);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
    // The ray runs at x = 1.5, clear of the ball but inside the ground's 4 m width, so a hit could
    // come from the parked collider alone.
    EXPECT_FALSE(Physics::Raycast({1.5f, 5, 0}, Vector3::down(), 10.0f));
    // Out of the pool under the falling ball.
    const float y = ball->transform()->position().y;
    long made = 0;
    {
        test_support::AllocationCounter allocations;
        // Placed before it is switched on, so the collider comes back at the new spot. Its top
        // lies 3 m below the ball's centre, and the ball should come to rest at y - 3 + 0.5.
        chunk->transform()->SetPosition({0, y - 3.0f, 0});
        chunk->SetActive(true);
        s.Step();
        // Read inside the scope, while the counter is still alive; it covers the move, the
        // switching on and the first step.
        made = allocations.count();
    }
    // Nothing new of ours (the first time, Bullet's broadphase may still take a tree node).
    EXPECT_EQ(made, 0);
    s.Step(60);
    EXPECT_EQ(log->Count("enter"), 2);
    EXPECT_NEAR(ball->transform()->position().y, y - 3.0f + 0.5f, 0.05f);
    // Round again: now Bullet takes back from its block pool what it gave up when parked.
    chunk->SetActive(false);
    s.Step(30);
    const float y2 = ball->transform()->position().y;
    // Bullet's allocations have a running total of their own, so the difference across the
    // reactivation is what counts.
    const long bullet = PhysicsWorld::bulletAllocations();
    chunk->transform()->SetPosition({0, y2 - 3.0f, 0});
    chunk->SetActive(true);
    s.Step();
    EXPECT_EQ(PhysicsWorld::bulletAllocations() - bullet, 0);
    s.Step(60);
    EXPECT_EQ(log->Count("enter"), 3);
}

// On a slope of 20 degrees friction would set a free ball rolling. With its rotation frozen it may
// slide, but spin and orientation must stay exactly at their starting values.
TEST(Bodies, RotationCanBeFrozen) {
    PhysicsScene s;
    GameObject* ramp = s.Box("Ramp", {0, 0, 0}, {10, 1, 10});
    ramp->transform()->SetEulerAngles({20, 0, 0});
    GameObject* ball = s.Ball("Ball", {0, 2, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetConstraints(FreezeRotation);
    s.Step(60);
    EXPECT_EQ(rb->angularVelocity(), Vector3::zero());
    EXPECT_EQ(ball->transform()->rotation(), Quaternion::identity());
}

TEST(Bodies, KinematicMoverPushesADynamicBody) {
    PhysicsScene s;
    s.Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    GameObject* paddle = s.Box("Paddle", {0, 0.5f, -2}, {2, 1, 0.5f});
    auto* mover = paddle->AddComponent<Rigidbody>();
    mover->SetIsKinematic(true);
    GameObject* ball = s.Ball("Ball", {0, 0.5f, 0});
    s.Step(10);
    // Each target is 0.1 m beyond the paddle's current place, so 40 steps carry it 4 m, from z =
    // -2 to 2. Its front face starts 1.25 m behind the ball and ends at 2.25, so a ball that was
    // not pushed along would be left inside or behind it.
    for (int i = 0; i < 40; ++i) {
        mover->MovePosition(paddle->transform()->position() + Vector3(0, 0, 5.0f * 0.02f));
        s.Step();
    }
    EXPECT_NEAR(paddle->transform()->position().z, -2.0f + 4.0f, 1e-3f);
    EXPECT_GT(ball->transform()->position().z, 2.0f);
}

// The cart has a body but no collider of its own; the two boxes below it give it its shape. They
// sit at equal distances on either side, so it lands level.
TEST(Bodies, CollidersBelowABodyMoveWithItAndTellBothObjects) {
    PhysicsScene s;
    s.Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* cart = s.world.CreateGameObject("Cart");
    cart->transform()->SetPosition({0, 3, 0});
    cart->AddComponent<Rigidbody>();
    auto* cartLog = cart->AddComponent<ContactLog>();
    GameObject* wheel = s.Box("Wheel", {1, 2, 0}, {1, 1, 1});
    // Parenting keeps the world position, so the wheel ends up 1 m below the cart, and both fall
    // together by 1.5 m.
    wheel->transform()->SetParent(cart->transform());
    auto* wheelLog = wheel->AddComponent<ContactLog>();
    GameObject* other = s.Box("OtherWheel", {-1, 2, 0}, {1, 1, 1});
    other->transform()->SetParent(cart->transform());
    EXPECT_EQ(wheel->GetComponent<Collider>()->attachedRigidbody(), cart->GetComponent<Rigidbody>());
    s.Step(150);
    // The wheels (1 m below the cart's origin, 1 m tall) rest on the ground.
    EXPECT_NEAR(cart->transform()->position().y, 1.5f, 0.05f);
    EXPECT_NEAR(wheel->transform()->position().y, 0.5f, 0.05f);
    EXPECT_GE(cartLog->Count("enter"), 1);
    // A contact is told to the object that owns the collider as well as to the one that owns the
    // body.
    EXPECT_GE(wheelLog->Count("enter"), 1);
}

// Builds a scene of its own on each call, so no state of one run can leak into the next through
// the objects. It returns 150 * 5 = 750 positions, five per step in the order the balls were made.
std::vector<Vector3> BouncingBallsPath() {
    PhysicsScene s;
    GameObject* ground = s.Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    ground->GetComponent<Collider>()->material.bounciness = 0.6f;
    std::vector<GameObject*> balls;
    // The balls start stacked without touching, but overlap sideways, and the higher ones are
    // thrown down faster. They can thus run into each other as well as the ground, which makes the
    // result depend on the order contacts are solved in.
    for (int i = 0; i < 5; ++i)
        balls.push_back(s.Ball("Ball", {i * 0.3f, 2.0f + i, 0}, 0.4f, {1, -3.0f * i, 2}));
    std::vector<Vector3> path;
    for (int step = 0; step < 150; ++step) {
        s.Step();
        for (GameObject* b : balls) path.push_back(b->transform()->position());
    }
    return path;
}

TEST(Bodies, SameInputsGiveTheSameResults) {
    const std::vector<Vector3> a = BouncingBallsPath();
    const std::vector<Vector3> b = BouncingBallsPath();
    ASSERT_EQ(a.size(), b.size());
    // Compared exactly, since any tolerance would hide a drift that grows with time. A failing
    // index i means step i / 5 and ball i % 5, counted from zero: 37 is step 7, ball 2.
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].x, b[i].x) << i;
        ASSERT_EQ(a[i].y, b[i].y) << i;
        ASSERT_EQ(a[i].z, b[i].z) << i;
    }
}

}  // namespace
}  // namespace physics_test
