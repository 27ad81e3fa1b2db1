// Colliders and bodies changed from inside physics callbacks or between quiet steps, and colliders
// that take no part.
#include <gtest/gtest.h>

#include <algorithm>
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
    // The count goes up before the action runs, so a further begin, even one raised from within
    // the action, returns at once. Nothing of this object is read after the action, which may have
    // ended it.
    void Run(Collider* other) {
        if (calls++ > 0) return;
        if (runs) ++*runs;
        if (action) action(*this, other);
    }
};

// Each action is tried with the ground as a solid box and as a trigger. The ball starts 0.5 m
// above it at 5 m/s and reaches it in about the fifth step, so the remaining 95 or so run with the
// changed scene.
TEST(CallbackChanges, ChangingCollidersAndBodiesInsideACallbackIsSafe) {
    struct Case {
        const char* name;
        std::function<void(Component&, Collider*)> action;
    };
    const Case cases[] = {
        {"disable own collider",
         [](Component& self, Collider*) { self.GetComponent<Collider>()->SetEnabled(false); }},
        {"disable the other collider", [](Component&, Collider* other) { other->SetEnabled(false); }},
        {"destroy the other object",
         [](Component& self, Collider* other) { self.world().Destroy(other->gameObject()); }},
        {"destroy own object", [](Component& self, Collider*) { self.world().Destroy(self.gameObject()); }},
        {"deactivate own object", [](Component& self, Collider*) { self.gameObject()->SetActive(false); }},
        {"set kinematic",
         [](Component& self, Collider*) { self.GetComponent<Rigidbody>()->SetIsKinematic(true); }},
        {"destroy own body",
         [](Component& self, Collider*) { self.world().Destroy(self.GetComponent<Rigidbody>()); }},
        {"reparent under the other",
         [](Component& self, Collider* other) { self.transform()->SetParent(other->transform()); }},
        {"reparent the other under self",
         [](Component& self, Collider* other) {
             other->transform()->SetParent(self.transform());
             other->transform()->SetLocalPosition(Vector3::zero());
         }},
        {"resize own collider",
         [](Component& self, Collider*) {
             // The cast relies on the ball's collider being the SphereCollider that Ball adds.
             // Growing from 0.5 to 2 leaves the ball deep in the ground while that contact is
             // being handled.
             static_cast<SphereCollider*>(self.GetComponent<Collider>())->radius = 2.0f;
         }},
    };
    for (const Case& c : cases) {
        for (bool trigger : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (trigger ? " (trigger)" : " (contact)"));
            PhysicsScene s;
            s.Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, trigger);
            // Solid in both variants, with its top at -3: a ball that gets through the ground can
            // land here and raise another begin, which must not run the action again.
            s.Box("Floor", {0, -3.5f, 0}, {10, 1, 10});
            GameObject* ball = s.Ball("Ball", {0, 1, 0}, 0.5f, {0, -5, 0});
            auto* hook = ball->AddComponent<OnFirstContact>();
            // Lives outside the scene's objects because the hook may be destroyed by the time the
            // count is checked.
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
    // The contact comes in the third step. A ball stopped there at 0.5 and then released would
    // fall about 1.48 m in the 27 steps left, to -0.98; unhindered it is near -6.8, so -1 tells
    // the two apart.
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
    // Has 2.25 m to fall before its underside meets the coin's top at 3.5, which takes about 34 of
    // the 40 steps; the last few run with the coin attached.
    GameObject* ball = s.Ball("Ball", {0, 6, 0}, 0.25f);
    s.Step(40);
    EXPECT_EQ(coin->transform()->parent(), ball->transform());
    // The coin has no body of its own, so after the reparenting it counts as part of the ball's.
    EXPECT_EQ(coin->GetComponent<Collider>()->attachedRigidbody(), ball->GetComponent<Rigidbody>());
    RaycastHit hit;
    // Looks from 5 m to the side with triggers included. The coin reaches 0.5 from the shared
    // centre and the ball 0.25, so the coin is met first.
    const Vector3 at = ball->transform()->position();
    ASSERT_TRUE(Physics::Raycast(at + Vector3(5, 0, 0), Vector3::left(), hit, 10.0f, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->name(), "Coin");
    EXPECT_NEAR(hit.point.y, at.y, 1e-3f);
}

// Steps read collider settings again only after one was written: each write below, made while the
// ball falls and nothing else happens, must change what the following steps do.
TEST(CallbackChanges, SettingsWrittenBetweenQuietStepsTakeEffect) {
    struct Case {
        const char* name;
        std::function<void(BoxCollider& ground, SphereCollider& ball)> write;
        float finalY;  // the ball's height at the end; below -5 when it fell through
        bool bounces;  // climbs above 2 m again after landing
    };
    const Case cases[] = {
        {"nothing written", [](BoxCollider&, SphereCollider&) {}, 0.5f, false},
        {"ground made a trigger", [](BoxCollider& g, SphereCollider&) { g.isTrigger = true; }, -10, false},
        {"ground narrowed",
         [](BoxCollider& g, SphereCollider&) {
             g.size = {1, 1, 1};
         },
         -10, false},
        {"ground moved down by its centre",
         [](BoxCollider& g, SphereCollider&) {
             // The top moves from 0 to -2, where a ball of radius 0.5 rests at -1.5.
             g.center = {0, -2, 0};
         },
         -1.5f, false},
        {"ball grown", [](BoxCollider&, SphereCollider& b) { b.radius = 1.0f; }, 1.0f, false},
        {"ground made bouncy",
         [](BoxCollider& g, SphereCollider&) {
             g.material.bounciness = 1.0f;
             g.material.bounceCombine = PhysicMaterialCombine::Maximum;
         },
         0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        auto* ground = s.Box("Ground", {0, -0.5f, 0}, {10, 1, 10})->GetComponent<BoxCollider>();
        // x = 2 matters to the narrowed ground: a box 1 m wide reaches to x = 0.5, and the ball
        // falls past it.
        GameObject* ball = s.Ball("Ball", {2, 3, 0});
        // Ten steps take the ball down about 0.2 m, still well clear of the ground, so the write
        // comes while nothing touches.
        s.Step(10);
        c.write(*ground, *ball->GetComponent<SphereCollider>());
        float highest = -100.0f;
        for (int i = 0; i < 150; ++i) {
            s.Step();
            // The first 40 steps are left out, since the ball starts above 2 m. The latest
            // landing, on the lowered ground, comes at about i = 37.
            if (i >= 40) highest = std::max(highest, ball->transform()->position().y);
        }
        EXPECT_EQ(highest > 2.0f, c.bounces) << highest;
        if (c.bounces) continue;
        const float y = ball->transform()->position().y;
        // -10 is just a mark for falling through: by then the ball is below -40.
        if (c.finalY < -5.0f)
            EXPECT_LT(y, -5.0f);
        else
            EXPECT_NEAR(y, c.finalY, 0.05f);
    }
}

}  // namespace
}  // namespace physics_test
