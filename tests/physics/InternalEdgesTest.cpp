#include <gtest/gtest.h>

#include "tests/physics/PhysicsScene.h"

using namespace physics_test;

namespace {

// Rolls a ball along +Z over ground made of the given boxes; every contact normal it reports.
std::vector<Vector3> RollOver(PhysicsScene& s, float speed) {
    GameObject* ball = s.Ball("Ball", Vector3(0, 0.3f, -3), 0.3f, Vector3(0, 0, speed));
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetMass(0.16f);
    rb->SetConstraints(FreezeRotation);
    auto* sphere = ball->GetComponent<SphereCollider>();
    sphere->material.bounciness = 0.45f;
    sphere->material.friction = 0.05f;
    sphere->material.frictionCombine = PhysicMaterialCombine::Minimum;
    auto* log = ball->AddComponent<ContactLog>();
    s.Step(40);
    std::vector<Vector3> normals;
    for (const auto& e : log->entries)
        if (e.contacts > 0) normals.push_back(e.normal);
    return normals;
}

}  // namespace

// Two slabs flush at z = 0 are one floor to a rolling ball: every contact faces straight up.
TEST(InternalEdgesTest, FlushBoxesShareTheirFace) {
    for (float speed : {2.0f, 8.0f, 17.0f, 40.0f}) {
        SCOPED_TRACE(speed);
        PhysicsScene s;
        s.Box("Near", Vector3(0, -0.5f, -10), Vector3(10, 1, 20));
        s.Box("Far", Vector3(0, -0.5f, 10), Vector3(10, 1, 20));
        const std::vector<Vector3> normals = RollOver(s, speed);
        ASSERT_FALSE(normals.empty());
        for (const Vector3& n : normals) EXPECT_GT(n.y, 0.9999f) << n.x << " " << n.y << " " << n.z;
    }
}

// A real edge keeps its normal: a ball rolling into a step meets the step's face.
TEST(InternalEdgesTest, RealEdgesKeepTheirNormal) {
    PhysicsScene s;
    s.Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 40));
    s.Box("Step", Vector3(0, 0.1f, 2), Vector3(10, 0.2f, 2));
    const std::vector<Vector3> normals = RollOver(s, 8.0f);
    bool tilted = false;
    for (const Vector3& n : normals) tilted = tilted || n.z < -0.3f;
    EXPECT_TRUE(tilted);
}
