// Contact begin, persist and end, and the velocities a contact-begin callback sees and sets.
#include <gtest/gtest.h>

#include "tests/physics/PhysicsScene.h"

namespace physics_test {
namespace {

// A contact calls only the classes that override its callback: one that inherits the override
// from its base, or keeps it private, still hears it.
class CountsEnters : public Component {
  public:
    int enters = 0;
    void OnCollisionEnter(const Collision&) override { ++enters; }
};
// Has no override of its own, so a check that looks at this class alone would wrongly skip it.
class InheritsEnters : public CountsEnters {};
class PrivateEnters : public Component {
  public:
    int enters = 0;

  private:
    // Being private limits who may name the method in code; a virtual call through Component still
    // reaches it.
    void OnCollisionEnter(const Collision&) override { ++enters; }
};

TEST(ContactCallbacks, InheritedAndPrivateOverridesAreCalled) {
    PhysicsScene s;
    s.Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = s.Ball("Ball", {0, 1, 0});
    auto* own = ball->AddComponent<CountsEnters>();
    auto* inherited = ball->AddComponent<InheritsEnters>();
    auto* hidden = ball->AddComponent<PrivateEnters>();
    // Stops at the first begin heard by the first component. The other two are on the same ball,
    // so they must have been called within the same step. The cap of 100 steps turns a missing
    // contact into a failure and not an endless loop.
    for (int i = 0; i < 100 && own->enters == 0; ++i) s.Step();
    EXPECT_EQ(own->enters, 1);
    EXPECT_EQ(inherited->enters, 1);
    EXPECT_EQ(hidden->enters, 1);
}

// Follows one contact through its whole life. The log is cleared between the phases, so each count
// belongs to its own phase.
TEST(ContactCallbacks, DroppedBallBeginsOnceWithItsIncomingVelocityThenPersistsThenEnds) {
    PhysicsScene s;
    s.Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = s.Ball("Ball", {0, 2, 0});
    auto* log = ball->AddComponent<ContactLog>();
    auto* rb = ball->GetComponent<Rigidbody>();

    Vector3 lastVelocity;
    for (int i = 0; i < 200 && log->Count("enter") == 0; ++i) {
        // Taken before each step, so when the loop ends it holds the velocity from just before the
        // step that made contact.
        lastVelocity = rb->velocity();
        s.Step();
    }
    ASSERT_EQ(log->Count("enter"), 1);
    const auto& enter = log->entries.front();
    EXPECT_EQ(enter.other, "Ground");
    // The velocity it arrived with: last step's plus one step of gravity, not yet stopped.
    EXPECT_NEAR(enter.velocity.y, lastVelocity.y - 9.81f * 0.02f, 1e-4f);
    // The ball falls 1.5 m before touching, which gives about 5.4 m/s; a velocity read after the
    // solver had stopped it would be near zero.
    EXPECT_LT(enter.velocity.y, -5.0f);
    EXPECT_NEAR(enter.normal.x, 0.0f, 1e-4f);
    EXPECT_NEAR(enter.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(enter.normal.z, 0.0f, 1e-4f);

    // Resting: one persist per step, no new begin.
    log->entries.clear();
    s.Step(50);
    EXPECT_EQ(log->Count("stay"), 50);
    EXPECT_EQ(log->Count("enter"), 0);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);

    // Lifted away: one end.
    log->entries.clear();
    // Made kinematic first, or gravity would pull it back down after the lift and could start a
    // new contact.
    rb->SetIsKinematic(true);
    ball->transform()->SetPosition({0, 3, 0});
    s.Step(3);
    EXPECT_EQ(log->Count("exit"), 1);
    EXPECT_EQ(log->Count("stay"), 0);
}

// The order of creation may change which side of the pair the engine lists first. The normal has
// to be turned for each listener all the same: up for the ball, down for the ground.
TEST(ContactCallbacks, EachSideSeesTheNormalPointingAtItselfWhicheverWasMadeFirst) {
    for (bool ballFirst : {false, true}) {
        SCOPED_TRACE(ballFirst ? "ball made first" : "ground made first");
        PhysicsScene s;
        GameObject* ball = nullptr;
        if (ballFirst) ball = s.Ball("Ball", {0, 1, 0}, 0.5f, {0, -5, 0});
        GameObject* ground = s.Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
        if (!ballFirst) ball = s.Ball("Ball", {0, 1, 0}, 0.5f, {0, -5, 0});
        auto* ballLog = ball->AddComponent<ContactLog>();
        auto* groundLog = ground->AddComponent<ContactLog>();
        for (int i = 0; i < 50 && ballLog->Count("enter") == 0; ++i) s.Step();
        ASSERT_EQ(ballLog->Count("enter"), 1);
        ASSERT_EQ(groundLog->Count("enter"), 1);
        EXPECT_NEAR(ballLog->entries.front().normal.y, 1.0f, 1e-4f);
        EXPECT_NEAR(groundLog->entries.front().normal.y, -1.0f, 1e-4f);
        EXPECT_EQ(groundLog->entries.front().other, "Ball");
    }
}

// Sets an upward velocity on the first contact, as the ball's bounce rule does.
class Bouncer : public Component {
  public:
    Vector3 leaveWith{0, 8, 0};
    // The velocity found on arrival, stored before it is overwritten.
    Vector3 seen;
    int enters = 0;
    void OnCollisionEnter(const Collision&) override {
        auto* rb = GetComponent<Rigidbody>();
        seen = rb->velocity();
        ++enters;
        // Replaces the velocity as a whole: with the default value the sideways part becomes 0
        // too.
        rb->SetVelocity(leaveWith);
    }
};

// The callback has to run before the solver: it sees the full arrival speed, and what it sets is
// neither damped nor corrected in that step.
TEST(ContactCallbacks, VelocitySetInContactBeginIsTheVelocityTheBodyLeavesWith) {
    PhysicsScene s;
    s.Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = s.Ball("Ball", {0, 1.5f, 0}, 0.5f, {3, -12, 0});
    auto* bouncer = ball->AddComponent<Bouncer>();
    auto* rb = ball->GetComponent<Rigidbody>();
    float yBefore = 0.0f;
    for (int i = 0; i < 100 && bouncer->enters == 0; ++i) {
        // The height before the step, so after the loop it is where the ball stood when the
        // contact step began.
        yBefore = ball->transform()->position().y;
        s.Step();
    }
    ASSERT_EQ(bouncer->enters, 1);
    // Thrown down at 12 m/s and sped up by gravity since. The sideways 3 m/s is also still whole,
    // so friction has not acted yet either.
    EXPECT_LT(bouncer->seen.y, -12.0f);
    EXPECT_NEAR(bouncer->seen.x, 3.0f, 1e-5f);
    // Nothing pushed back against the new velocity in that step.
    EXPECT_EQ(rb->velocity().x, bouncer->leaveWith.x);
    EXPECT_EQ(rb->velocity().y, bouncer->leaveWith.y);
    // The contact step already moves the ball with the new velocity: 8 * 0.02 = 0.16 m up from its
    // last height, with no part of the downward path travelled first.
    EXPECT_NEAR(ball->transform()->position().y, yBefore + 8.0f * 0.02f, 1e-4f);
    s.Step();
    // From the next step on gravity acts as usual, 8 - 0.1962 = 7.8038, and leaving the ground
    // brings no second begin.
    EXPECT_NEAR(rb->velocity().y, 8.0f - 9.81f * 0.02f, 1e-4f);
    EXPECT_EQ(bouncer->enters, 1);
}

// With a bounciness of 1 on both sides the ball should keep nearly all of its speed. It is thrown
// down at 10 m/s and gains a little on the way, so more than 8 m/s upwards leaves room for solver
// losses but not for a dead landing.
TEST(ContactCallbacks, WithoutACallbackTheMaterialsDecideTheBounce) {
    PhysicsScene s;
    GameObject* ground = s.Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    ground->GetComponent<BoxCollider>()->material.bounciness = 1.0f;
    GameObject* ball = s.Ball("Ball", {0, 1.5f, 0}, 0.5f, {0, -10, 0});
    ball->GetComponent<SphereCollider>()->material.bounciness = 1.0f;
    auto* log = ball->AddComponent<ContactLog>();
    auto* rb = ball->GetComponent<Rigidbody>();
    for (int i = 0; i < 100 && log->Count("enter") == 0; ++i) s.Step();
    ASSERT_EQ(log->Count("enter"), 1);
    EXPECT_GT(rb->velocity().y, 8.0f);
}

}  // namespace
}  // namespace physics_test
