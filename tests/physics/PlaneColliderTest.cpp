/*
 * Drops fast balls and casts rays at a plane collider, near the origin and far from it. Floor puts
 * the plane on an object without a body; both tests place it at -2, and the expected heights
 * follow from that. The ball test reads the landing normal from a ContactLog attached before the
 * first step.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"
#include "tests/physics/PhysicsScene.h"

using namespace physics_test;

namespace {

GameObject* Floor(PhysicsScene& s, float height) {
    GameObject* go = s.world.CreateGameObject("Floor");
    go->transform()->SetPosition(Vector3(0, height, 0));
    go->AddComponent<PlaneCollider>();
    return go;
}

}  // namespace

// A fast ball lands and settles on the plane however far from the origin, with the plane's own
// normal, as exactly as near it.
TEST(PlaneColliderTest, CatchesAFastBallAnywhere) {
    for (float z : {0.0f, 1500.0f, 30000.0f}) {
        SCOPED_TRACE(z);
        PhysicsScene s;
        Floor(s, -2.0f);
        // At 150 m/s the ball covers 3 m a step, ten times its radius, so it could pass a surface
        // between two steps.
        GameObject* ball = s.Ball("Ball", Vector3(1, 3, z), 0.3f, Vector3(1, -150, 40));
        auto* log = ball->AddComponent<ContactLog>();
        s.Step(60);
        EXPECT_NEAR(ball->transform()->position().y, -1.7f, 0.01f);
        ASSERT_GE(log->Count("enter"), 1);
        EXPECT_EQ(log->entries.front().normal, Vector3::up());
    }
}

TEST(PlaneColliderTest, RaysMeetItFromAboveOnly) {
    PhysicsScene s;
    Floor(s, -2.0f);
    RaycastHit hit;
    // Falling 100 m at 45 degrees carries the ray 100 m along, from z = 5000 to 5100.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 98, 5000), Vector3(0, -1, 1).normalized(), hit));
    EXPECT_NEAR(hit.point.y, -2.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 5100.0f, 0.05f);
    EXPECT_EQ(hit.normal, Vector3::up());
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 98, 0), Vector3::down(), 50.0f));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 1, 0), Vector3::forward()));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, -5, 0), Vector3::up()));
    EXPECT_TRUE(Physics::Linecast(Vector3(0, 1, 9000), Vector3(0, -3, 9010)));
}
