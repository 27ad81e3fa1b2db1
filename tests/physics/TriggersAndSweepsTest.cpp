// Triggers, and fast bodies that must neither tunnel through thin colliders nor skip triggers.
#include <gtest/gtest.h>

#include "tests/physics/PhysicsScene.h"
#include "tests/support/AllocationCounter.h"

namespace physics_test {
namespace {

// Runs bodies through triggers and against thin boxes, then reads what ContactLog recorded. The
// log must be added before stepping, since it gathers events as the steps run. Speeds are chosen
// so that one step carries a ball further than the collider is thick, which means that checking
// end positions alone would miss it. The last test repeats a shot to show that warmed-up steps
// allocate nothing.
TEST(Triggers, FallingBallEntersOnceAndLeavesOnceAndAStaticBoxNever) {
    PhysicsScene s;
    GameObject* trigger = s.Box("Coin", {0, 5, 0}, {2, 2, 2}, true);
    auto* triggerLog = trigger->AddComponent<ContactLog>();
    GameObject* wall = s.Box("Wall", {0, 5, 0.5f}, {1, 1, 1});  // static, inside the trigger
    auto* wallLog = wall->AddComponent<ContactLog>();
    GameObject* ball = s.Ball("Ball", {0, 8, 0}, 0.25f);
    auto* ballLog = ball->AddComponent<ContactLog>();
    s.Step(100);
    EXPECT_EQ(triggerLog->Count("trigger enter"), 1);
    EXPECT_EQ(triggerLog->Count("trigger exit"), 1);
    EXPECT_EQ(ballLog->Count("trigger enter"), 1);
    ASSERT_FALSE(ballLog->entries.empty());
    // The ball touches the trigger at centre height 6.25 and could touch the wall's top only at
    // 5.75, so the trigger has to be the first entry.
    EXPECT_EQ(ballLog->entries.front().other, "Coin");
    for (const auto& e : triggerLog->entries) EXPECT_EQ(e.other, "Ball");
    EXPECT_EQ(wallLog->Count("trigger enter"), 0);
    EXPECT_LT(ball->transform()->position().y, 0.0f);
}

TEST(Triggers, KinematicBodyMovedIntoATriggerIsReported) {
    PhysicsScene s;
    GameObject* trigger = s.Box("Booster", {0, 0, 5}, {2, 2, 2}, true);
    auto* log = trigger->AddComponent<ContactLog>();
    GameObject* cart = s.Box("Cart", {0, 0, 0}, {1, 1, 1});
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    // Fifty moves of 0.2 m take the cart from z = 0 to about 10. It overlaps the trigger between z
    // = 3.5 and 6.5, so it both enters and leaves.
    for (int i = 0; i < 50; ++i) {
        rb->MovePosition(cart->transform()->position() + Vector3(0, 0, 0.2f));
        s.Step();
    }
    EXPECT_EQ(log->Count("trigger enter"), 1);
    EXPECT_EQ(log->Count("trigger exit"), 1);
}

// At 150 m/s and 0.02 s a step covers 3 m, while ball and coin overlap for only 0.7 m of travel.
// Step ends fall near multiples of 3: the coin at z = 30 is met there, but the one at z = 10 lies
// between 9 and 12 and needs the path itself to be checked.
TEST(Triggers, FastBallReportsTheTriggersItFliesThrough) {
    PhysicsScene s;
    s.world.time().fixedDeltaTime = 0.02f;
    for (int i = 0; i < 5; ++i)
        s.Box("Coin" + std::to_string(i), {0, 1, 10.0f + 10.0f * i}, {0.5f, 0.5f, 0.5f}, true);
    GameObject* ball = s.Ball("Ball", {0, 1, 0}, 0.1f, {0, 0, 150});
    // Without gravity the ball stays at y = 1, level with the coins.
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    auto* log = ball->AddComponent<ContactLog>();
    s.Step(30);
    EXPECT_EQ(log->Count("trigger enter"), 5);
    EXPECT_EQ(log->Count("trigger exit"), 5);
}

TEST(Sweeps, BallAt150MetresPerSecondStopsOnAThinStaticBox) {
    struct Case {
        Vector3 velocity;
        float radius;
    };
    const Case cases[] = {{{0, -150, 0}, 0.1f}, {{60, -150, 20}, 0.1f}, {{0, -300, 0}, 0.5f}};
    for (const Case& c : cases) {
        PhysicsScene s;
        s.Box("Road", {0, -0.1f, 0}, {200, 0.2f, 200});
        GameObject* ball = s.Ball("Ball", {0, 20, 0}, c.radius, c.velocity);
        auto* log = ball->AddComponent<ContactLog>();
        float lowest = 100.0f;
        for (int i = 0; i < 60; ++i) {
            s.Step();
            lowest = std::min(lowest, ball->transform()->position().y);
        }
        // A sweep may end a fifth of the radius deep; the contact then pushes the ball out.
        EXPECT_GT(lowest, c.radius * 0.75f) << c.velocity.ToString();
        EXPECT_NEAR(ball->transform()->position().y, c.radius, 0.02f) << c.velocity.ToString();
        ASSERT_GE(log->Count("enter"), 1);
        // The logged velocity is the one before the impact: for a fall at 150 m/s it must still be
        // below -149, not the value left after the contact has stopped the ball.
        EXPECT_LT(log->entries.front().velocity.y, c.velocity.y + 1.0f);
        EXPECT_NEAR(log->entries.front().normal.y, 1.0f, 1e-3f);
    }
}

// The ball covers about 200 m in 100 steps and crosses a seam every 20 m. Friction is zero on both
// sides, so lost speed or a hop above the resting height of 0.1 points to a seam being met as an
// edge.
TEST(Sweeps, FastBallRollsOverTheSeamsOfFlushGroundBoxes) {
    PhysicsScene s;
    for (int i = 0; i < 12; ++i) {
        GameObject* chunk = s.Box("Ground" + std::to_string(i), {0, -0.5f, 10.0f + 20.0f * i}, {20, 1, 20});
        chunk->GetComponent<Collider>()->material.friction = 0.0f;
    }
    GameObject* ball = s.Ball("Ball", {0, 0.1f, 5}, 0.1f, {0, 0, 100});
    ball->GetComponent<Collider>()->material.friction = 0.0f;
    auto* rb = ball->GetComponent<Rigidbody>();
    float highest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        s.Step();
        highest = std::max(highest, ball->transform()->position().y);
    }
    EXPECT_GT(ball->transform()->position().z, 195.0f);
    EXPECT_GT(rb->velocity().z, 99.0f);
    EXPECT_LT(highest, 0.15f);
}

TEST(Sweeps, StepsOfAFlyingAndRollingBallAllocateNothing) {
    PhysicsScene s;
    for (int i = 0; i < 30; ++i) s.Box("Ground", {0, -0.5f, 10.0f + 20.0f * i}, {20, 1, 20});
    for (int i = 0; i < 40; ++i) s.Box("Coin", {0, 0.5f, 12.0f + 3.0f * i}, {1, 1, 1}, true);
    GameObject* ball = s.Ball("Ball", {0, 3, 5}, 0.1f);
    auto* rb = ball->GetComponent<Rigidbody>();
    // The same shot twice: the first one grows Bullet's working arrays, the second must not.
    auto shot = [&] {
        // Position and velocity are both put back, so that the second shot repeats the first.
        ball->transform()->SetPosition({0, 3, 5});
        rb->SetVelocity({0, 10, 60});
        for (int i = 0; i < 150; ++i) s.physics.Step(0.02f);
    };
    shot();
    // Bullet's count is a running total, so its value after the first shot is the baseline to
    // subtract.
    const long bullet = PhysicsWorld::bulletAllocations();
    test_support::AllocationCounter allocations;
    shot();
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_EQ(PhysicsWorld::bulletAllocations() - bullet, 0);
    // Shows that the shot really flew far and came down; a ball that never moved would also
    // allocate nothing.
    EXPECT_GT(ball->transform()->position().z, 100.0f);
    EXPECT_LT(ball->transform()->position().y, 0.2f);
}

}  // namespace
}  // namespace physics_test
