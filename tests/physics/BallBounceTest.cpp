// A shot like the game's: a ball launched at well over 100 m/s over ground chunks and a thin road
// strip, whose contact-begin callback decides every hard bounce from the velocity it arrived with
// and whose persisting contacts slow it like rolling friction.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/physics/PhysicsScene.h"

namespace physics_test {
namespace {

class SurfaceBounce : public Component {
  public:
    struct Bounce {
        Vector3 arrived, normal, left;
    };
    std::vector<Bounce> bounces;
    int ignoreSteps = 0;

    void FixedUpdate() override {
        if (ignoreSteps > 0) --ignoreSteps;
    }
    void OnCollisionEnter(const Collision& c) override {
        if (ignoreSteps > 0 || !(c.gameObject->CompareTag("Ground") || c.gameObject->CompareTag("Road")))
            return;
        auto* rb = GetComponent<Rigidbody>();
        const Vector3 v = rb->velocity();
        const Vector3 n = c.GetContact(0).normal;
        Vector3 r = v - n * (2.0f * Vector3::Dot(v, n));
        const Vector3 flat(0, r.y, r.z);
        const float elevation = Vector3::Angle(Vector3(0, 0, r.z >= 0 ? 1.0f : -1.0f), flat);
        if (elevation > 5.0f && std::fabs(v.y) > 10.0f) {
            r = {r.x * 0.8f, r.y * 0.6f, r.z * 0.8f};
            rb->SetVelocity(r);
            bounces.push_back({v, n, r});
        }
        ignoreSteps = 3;
    }
    void OnCollisionStay(const Collision& c) override {
        if (!(c.gameObject->CompareTag("Ground") || c.gameObject->CompareTag("Road"))) return;
        auto* rb = GetComponent<Rigidbody>();
        const Vector3 v = rb->velocity();
        const float keep = 1.0f - 1.5f * 0.02f;
        rb->SetVelocity({v.x * keep, v.y, v.z * keep});
    }
};

TEST(BallBounce, LaunchedBallBouncesByItsOwnRuleAndRollsToRestWithoutTunnelling) {
    PhysicsScene s;
    for (int z = 0; z < 80; ++z) {
        GameObject* chunk = s.world.CreateGameObject("Chunk");
        chunk->transform()->SetPosition({0, 0, -10.0f + 20.0f * z});
        GameObject* ground = s.Box("Ground", {0, -0.5f, 0}, {40, 1, 20});
        ground->tag = "Ground";
        ground->transform()->SetParent(chunk->transform(), false);
        GameObject* road = s.Box("Road", {0, 0.05f, 0}, {4, 0.1f, 20});
        road->tag = "Road";
        road->transform()->SetParent(chunk->transform(), false);
    }
    GameObject* ball = s.Ball("Ball", {0, 1, 0}, 0.1f, {0, 25, 120});
    auto* rule = ball->AddComponent<SurfaceBounce>();
    auto* rb = ball->GetComponent<Rigidbody>();
    float lowest = 10.0f;
    int steps = 0;
    for (; steps < 3000 && !(steps > 100 && rb->velocity().magnitude() < 5.0f); ++steps) {
        const size_t before = rule->bounces.size();
        s.Step();
        lowest = std::min(lowest, ball->transform()->position().y);
        if (rule->bounces.size() > before) {
            // Nothing pushed back: the body leaves with exactly the velocity the rule gave it.
            EXPECT_EQ(rb->velocity().y, rule->bounces.back().left.y);
            EXPECT_EQ(rb->velocity().z, rule->bounces.back().left.z);
        }
    }
    ASSERT_GE(rule->bounces.size(), 2u);
    const auto& first = rule->bounces.front();
    EXPECT_LT(first.arrived.y, -25.0f);  // arrived falling faster than it was thrown up
    EXPECT_NEAR(first.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(first.left.y, -first.arrived.y * 0.6f, 1e-3f);
    for (size_t i = 1; i < rule->bounces.size(); ++i)
        EXPECT_LT(rule->bounces[i].left.y, rule->bounces[i - 1].left.y);
    EXPECT_LT(steps, 3000);
    EXPECT_GT(lowest, 0.0f);
    EXPECT_GT(ball->transform()->position().z, 300.0f);
}

}  // namespace
}  // namespace physics_test
