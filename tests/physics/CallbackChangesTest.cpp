// Colliders and bodies changed from inside physics callbacks, and colliders that take no part.
#include <gtest/gtest.h>

#include <functional>

#include "tests/physics/PhysicsScene.h"

namespace physics_test {
namespace {

// Runs an action on the first contact begin or trigger entry it hears of.
class OnFirstContact : public Component {
public:
    std::function<void(Component&, Collider* other)> action;
    int calls = 0;
    // Outlives the component, for actions that destroy it.
    int* runs = nullptr;
    void OnCollisionEnter(const Collision& c) override { Run(c.collider); }
    void OnTriggerEnter(Collider* other) override { Run(other); }

private:
    void Run(Collider* other) {
        if (calls++ > 0) return;
        if (runs) ++*runs;
        if (action) action(*this, other);
    }
};

TEST(CallbackChanges, ChangingCollidersAndBodiesInsideACallbackIsSafe) {
    struct Case {
        const char* name;
        std::function<void(Component&, Collider*)> action;
    };
    const Case cases[] = {
        {"disable own collider", [](Component& self, Collider*) { self.GetComponent<Collider>()->SetEnabled(false); }},
        {"disable the other collider", [](Component&, Collider* other) { other->SetEnabled(false); }},
        {"destroy the other object", [](Component& self, Collider* other) { self.world().Destroy(other->gameObject()); }},
        {"destroy own object", [](Component& self, Collider*) { self.world().Destroy(self.gameObject()); }},
        {"deactivate own object", [](Component& self, Collider*) { self.gameObject()->SetActive(false); }},
        {"set kinematic", [](Component& self, Collider*) { self.GetComponent<Rigidbody>()->SetIsKinematic(true); }},
        {"destroy own body", [](Component& self, Collider*) { self.world().Destroy(self.GetComponent<Rigidbody>()); }},
        {"reparent under the other", [](Component& self, Collider* other) {
             self.transform()->SetParent(other->transform());
         }},
        {"reparent the other under self", [](Component& self, Collider* other) {
             other->transform()->SetParent(self.transform());
             other->transform()->SetLocalPosition(Vector3::zero());
         }},
        {"resize own collider", [](Component& self, Collider*) {
             static_cast<SphereCollider*>(self.GetComponent<Collider>())->radius = 2.0f;
         }},
    };
    for (const Case& c : cases) {
        for (bool trigger : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (trigger ? " (trigger)" : " (contact)"));
            PhysicsScene s;
            s.Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, trigger);
            s.Box("Floor", {0, -3.5f, 0}, {10, 1, 10});
            GameObject* ball = s.Ball("Ball", {0, 1, 0}, 0.5f, {0, -5, 0});
            auto* hook = ball->AddComponent<OnFirstContact>();
            int runs = 0;
            hook->action = c.action;
            hook->runs = &runs;
            ball->AddComponent<ContactLog>();
            s.Step(100);
            EXPECT_EQ(runs, 1);
        }
    }
}

TEST(CallbackChanges, ColliderDisabledInContactBeginIsLeftOutOfThatStep) {
    PhysicsScene s;
    s.Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = s.Ball("Ball", {0, 1, 0}, 0.5f, {0, -10, 0});
    auto* hook = ball->AddComponent<OnFirstContact>();
    hook->action = [](Component&, Collider* other) { other->SetEnabled(false); };
    auto* log = ball->AddComponent<ContactLog>();
    s.Step(30);
    EXPECT_EQ(hook->calls, 1);
    EXPECT_EQ(log->Count("exit"), 0);  // a disabled collider reports nothing, not even an end
    EXPECT_LT(ball->transform()->position().y, -1.0f);
}

TEST(CallbackChanges, DisabledColliderTakesPartInNothing) {
    PhysicsScene s;
    GameObject* ground = s.Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* coin = s.Box("Coin", {0, -5, 0}, {3, 3, 3}, true);
    ground->GetComponent<Collider>()->SetEnabled(false);
    coin->GetComponent<Collider>()->SetEnabled(false);
    GameObject* ball = s.Ball("Ball", {0, 1, 0});
    auto* log = ball->AddComponent<ContactLog>();
    s.Step(100);
    EXPECT_TRUE(log->entries.empty());
    EXPECT_LT(ball->transform()->position().y, -10.0f);
}

TEST(CallbackChanges, TriggerCarriedByTheBallFollowsIt) {
    PhysicsScene s;
    GameObject* coin = s.Box("Coin", {0, 3, 0}, {1, 1, 1}, true);
    auto* hook = coin->AddComponent<OnFirstContact>();
    // As a pickup does: it jumps to the centre of what touched it and rides along.
    hook->action = [](Component& self, Collider* other) {
        self.transform()->SetParent(other->transform());
        self.transform()->SetLocalPosition(Vector3::zero());
    };
    GameObject* ball = s.Ball("Ball", {0, 6, 0}, 0.25f);
    s.Step(40);
    EXPECT_EQ(coin->transform()->parent(), ball->transform());
    EXPECT_EQ(coin->GetComponent<Collider>()->attachedRigidbody(), ball->GetComponent<Rigidbody>());
    RaycastHit hit;
    const Vector3 at = ball->transform()->position();
    ASSERT_TRUE(Physics::Raycast(at + Vector3(5, 0, 0), Vector3::left(), hit, 10.0f, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->name(), "Coin");
    EXPECT_NEAR(hit.point.y, at.y, 1e-3f);
}

}  // namespace
}  // namespace physics_test
