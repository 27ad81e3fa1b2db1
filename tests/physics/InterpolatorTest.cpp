#include <gtest/gtest.h>

#include "engine/physics/Interpolator.h"
#include "tests/physics/PhysicsScene.h"

using namespace physics_test;

// At 60 frames a second over 50 physics steps a second, a body at 30 m/s moves 0.6 m on five frames
// in six and stands still on the sixth; it is drawn moving 0.5 m on every frame, and what it carries
// is drawn with it.
TEST(InterpolatorTest, DrawsABodyMovingEvenlyBetweenSteps) {
    PhysicsScene s;
    GameObject* ball = s.Ball("Ball", Vector3(0, 5, 0), 0.3f, Vector3(0, 0, 30));
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    ball->AddComponent<Interpolator>();
    GameObject* child = s.world.CreateGameObject("Mark", ball->transform());
    child->transform()->SetLocalPosition(Vector3(0, 1, 0));
    for (int i = 0; i < 12; ++i) s.world.Tick(1.0f / 60.0f);

    int still = 0;
    float lastDrawn = ball->transform()->drawPosition().z, lastPose = ball->transform()->position().z;
    for (int i = 0; i < 60; ++i) {
        s.world.Tick(1.0f / 60.0f);
        const float drawn = ball->transform()->drawPosition().z, pose = ball->transform()->position().z;
        EXPECT_NEAR(drawn - lastDrawn, 0.5f, 1e-3f) << "frame " << i;
        EXPECT_LE(drawn, pose);  // never ahead of the physics
        still += pose == lastPose;
        EXPECT_EQ(child->transform()->drawPosition(), ball->transform()->drawPosition() + Vector3(0, 1, 0));
        lastDrawn = drawn;
        lastPose = pose;
    }
    EXPECT_EQ(still, 10);
}

// Moved between steps (a jump, a reset), the object is drawn where it was put, at once.
TEST(InterpolatorTest, AJumpIsDrawnWhereItLands) {
    PhysicsScene s;
    GameObject* cam = s.world.CreateGameObject("Camera");
    cam->AddComponent<Interpolator>();
    for (int i = 0; i < 5; ++i) {
        cam->transform()->Translate(Vector3(0, 0, 1), Space::World);
        s.world.Tick(1.0f / 60.0f);
    }
    cam->transform()->SetPositionAndRotation(Vector3(7, 2, -3), Quaternion::Euler(10, 20, 0));
    EXPECT_EQ(cam->transform()->drawPosition(), Vector3(7, 2, -3));
    EXPECT_EQ(cam->transform()->drawRotation(), Quaternion::Euler(10, 20, 0));
    s.world.Tick(1.0f / 60.0f);
    EXPECT_EQ(cam->transform()->drawPosition(), Vector3(7, 2, -3));
}
