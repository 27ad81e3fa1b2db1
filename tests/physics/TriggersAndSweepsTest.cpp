// Triggers, and fast bodies that must neither tunnel through thin colliders nor skip triggers.
#include <gtest/gtest.h>

#include "tests/physics/PhysicsScene.h"

namespace physics_test {
namespace {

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
    EXPECT_EQ(ballLog->entries.front().other, "Coin");
    for (const auto& e : triggerLog->entries) EXPECT_EQ(e.other, "Ball");
    EXPECT_EQ(wallLog->Count("trigger enter"), 0);
    EXPECT_LT(ball->transform()->position().y, 0.0f);
}

TEST(Triggers, FastBallReportsTheTriggersItFliesThrough) {
    PhysicsScene s;
    s.world.time().fixedDeltaTime = 0.02f;
    for (int i = 0; i < 5; ++i) s.Box("Coin" + std::to_string(i), {0, 1, 10.0f + 10.0f * i}, {0.5f, 0.5f, 0.5f}, true);
    GameObject* ball = s.Ball("Ball", {0, 1, 0}, 0.1f, {0, 0, 150});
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
        EXPECT_GT(lowest, c.radius - 0.05f) << c.velocity.ToString();
        ASSERT_GE(log->Count("enter"), 1);
        EXPECT_LT(log->entries.front().velocity.y, c.velocity.y + 1.0f);
        EXPECT_NEAR(log->entries.front().normal.y, 1.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace physics_test
