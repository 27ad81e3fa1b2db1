#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/level/LevelScene.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "game/ball/BallScript.h"
#include "game/ball/BoosterInterface.h"
#include "game/ball/FlightBounds.h"
#include "game/data/GameDataScriptable.h"
#include "game/pickups/DiamondSpwaner.h"
#include "tests/support/game/ShippedDesign.h"
#include "tests/support/game/TestBall.h"

using engine::Vector3;

namespace {

constexpr float kStep = 0.02f;

// Counts the kicks it is asked for.
class TestBooster : public engine::Component, public BoosterInterface {
  public:
    void OnTriggerEnterBall(engine::Rigidbody&) override { ++kicks; }
    int kicks = 0;
};

// A ball above a wide slab whose top is at y = 0, on the game's own surface table.
class BallPhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // This flag is static and outlives a fixture. The booster spawn test leaves it true, which
        // would silence the announcement in a later test.
        DiamondSpwaner::BOOSTERUSED = false;
        data = LoadShippedDesign();
        ASSERT_TRUE(data);
        world.GetService<engine::PhysicsWorld>();
        engine::World::BuildScope scope(world);
        slab = Slab("Ground");
        const TestBall b = AddTestBall(world, data);
        b.object->tag = "BALL";
        rb = b.rb;
        ball = b.script;
    }

    engine::GameObject* Slab(const char* tag) {
        engine::GameObject* go = world.CreateGameObject(std::string(tag) + "Slab");
        go->tag = tag;
        go->transform()->SetPosition(Vector3(0, -0.5f, 0));
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = Vector3(400, 1, 400);
        return go;
    }
    // The ball parks itself on its first frame, so the first launch waits for that. Flies the ball from
    // `height` with `velocity` until its first contact has been handled.
    void Launch(float height, const Vector3& velocity) {
        if (!started) {
            Steps(1);
            started = true;
        }
        // Clears the countdown left by an earlier launch in the same test; otherwise the new
        // contact could be ignored.
        ball->_ignoreOncolldioncount = 0;
        ball->transform()->SetPosition(Vector3(0, height, 0));
        ball->HitBall(velocity);
        // HitBall brings the collider back only after a delay of about 0.1 s. These launches touch
        // the slab within two steps, so it is switched on at once.
        ball->EnableColl();
        // Without gravity the ball arrives with exactly the launch velocity, which keeps the
        // expected numbers simple. This comes after HitBall, which makes the body dynamic again.
        rb->SetUseGravity(false);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kStep);
    }
    const PhysicsValueContainer& Row(ObjectType type) const { return *data->GetPhysicsValueContainer(type); }

    engine::World world;
    std::shared_ptr<GameDataScriptable> data;
    engine::GameObject* slab = nullptr;
    engine::Rigidbody* rb = nullptr;
    BallScript* ball = nullptr;
    bool started = false;
};

}  // namespace

TEST_F(BallPhysicsTest, BounceOnGroundAndRoadFollowsTheSurfaceTable) {
    for (const char* tag : {"Ground", "Road"}) {
        SCOPED_TRACE(tag);
        slab->tag = tag;
        const PhysicsValueContainer& row =
            Row(std::string(tag) == "Road" ? ObjectType::ROAD : ObjectType::GROUND);
        // At 20 m/s the ball drops 0.4 m a step, so from 0.6 m it reaches the slab within the two
        // steps that follow.
        Launch(0.6f, Vector3(0, -20, 30));
        Steps(2);
        // Reflected, the vertical part times the bounce upgrade and the surface's bounce, the
        // horizontal part times its energy loss.
        EXPECT_NEAR(rb->velocity().y, 20 * 0.35f * row.bounce, 0.01f);
        EXPECT_NEAR(rb->velocity().z, 30 * row.energyLoss, 0.01f);
        // The next physics steps ignore new contacts.
        EXPECT_GT(ball->_ignoreOncolldioncount, 0);
    }
}

// The floor a few centimetres under the slabs catches a fast ball too, and its contact may come
// first; the slab under the ball still decides the surface, so a road bounce keeps the road's values.
TEST_F(BallPhysicsTest, AFastBounceOnTheRoadTakesTheRoadsValuesNotTheFloors) {
    // Made before the road, as in the level: its contact is reported first.
    slab->SetActive(false);
    engine::GameObject* floor = world.CreateGameObject("GroundFloor");
    floor->tag = "Ground";
    floor->layer = kFloorLayer;
    floor->transform()->SetPosition(Vector3(0, -kFloorDrop, 0));
    floor->AddComponent<engine::PlaneCollider>();
    Slab("Road")->layer = kGroundLayer;
    ball->surfaceLayers = 1 << kGroundLayer;
    const PhysicsValueContainer& road = Row(ObjectType::ROAD);
    for (const float fall : {12.0f, 25.0f, 40.0f, 60.0f}) {
        SCOPED_TRACE(fall);
        Launch(0.2f + fall * kStep, Vector3(0, -fall, 30));
        for (int i = 0; i < 4 && rb->velocity().y < 0; ++i) Steps(1);
        EXPECT_NEAR(rb->velocity().y, fall * 0.35f * road.bounce, 0.05f);
        EXPECT_NEAR(rb->velocity().z, 30 * road.energyLoss, 0.05f);
    }
}

TEST_F(BallPhysicsTest, GentleContactsKeepTheEnginesResponseButStillDebounce) {
    // A fall of 4 m/s is below the 10 m/s the bounce rule asks for, so the table's reflection is
    // not applied. The contact must still start the countdown.
    Launch(0.35f, Vector3(0, -4, 10));
    Steps(2);
    // The engine's own bounce and friction, nothing of the table's energy loss.
    EXPECT_LT(rb->velocity().y, 4.0f * 0.35f * Row(ObjectType::GROUND).bounce + 2.0f);
    EXPECT_GT(ball->_ignoreOncolldioncount, 0);
}

TEST_F(BallPhysicsTest, RollingFrictionTakesTheSurfacesShareEachStep) {
    // Collider friction is removed on both sides so that the slowdown measured below comes from
    // the script's rolling friction alone.
    slab->GetComponent<engine::BoxCollider>()->material.friction = 0.0f;
    ball->GetComponent<engine::SphereCollider>()->material.friction = 0.0f;
    Launch(0.3f, Vector3(0, 0, 10));
    // Launch turned gravity off; rolling needs it to keep the ball pressed on the slab.
    rb->SetUseGravity(true);
    Steps(3);
    const float before = rb->velocity().z;
    Steps(1);
    // One step takes friction times 0.02 of the forward speed, so a friction of 0.5 would take 1%
    // of it.
    EXPECT_NEAR(rb->velocity().z, before * (1.0f - Row(ObjectType::GROUND).friction * kStep), 0.01f);
}

TEST_F(BallPhysicsTest, GroundProbeSeesGroundWithinItsLength) {
    // The ball parks itself on its first frame, so that frame is spent before the test places the
    // ball.
    Steps(1);
    ball->transform()->SetPosition(Vector3(0, 0.3f, 0));
    EXPECT_TRUE(ball->isBallHittingGround());
    ball->transform()->SetPosition(Vector3(0, 0.7f, 0));
    EXPECT_FALSE(ball->isBallHittingGround());
}

TEST_F(BallPhysicsTest, StopFreezesTheBallAndTheHitLaunchesIt) {
    Steps(1);
    ball->transform()->SetPosition(Vector3(0, 5, 0));
    ball->transform()->SetRotation(engine::Quaternion::Euler(30, 40, 0));
    ball->StopRigidBody();
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    EXPECT_FALSE(ball->coll->enabled());
    EXPECT_EQ(ball->transform()->rotation(), engine::Quaternion::identity());
    Steps(10);
    EXPECT_EQ(ball->transform()->position(), Vector3(0, 5, 0));

    ball->HitBall(Vector3(0, 10, 20));
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_EQ(rb->velocity(), Vector3(0, 10, 20));
    Steps(4);  // 0.08 s: still without a collider
    EXPECT_FALSE(ball->coll->enabled());
    // Six steps make 0.12 s, so the collider's return is pinned between 0.08 s and 0.12 s after
    // the hit.
    Steps(2);
    EXPECT_TRUE(ball->coll->enabled());
}

TEST_F(BallPhysicsTest, QualifyingBounceAnnouncesABoosterSpawnOnce) {
    data->spawnOnNextBounce = true;
    data->minBounceAngle = 10.0f;
    int raised = 0;
    Vector3 reflected;
    // The event is static and the lambda refers to locals of this test, so it has to be removed
    // before the test returns. The checks in between are non-fatal, so Remove is reached even when
    // one fails.
    BallScript::spawnNextBooster.Add(this, [&](Vector3, Vector3 r) {
        ++raised;
        reflected = r;
    });
    engine::ScopedLogCapture log;
    // A reflection 9 degrees up is below 10: logged, not announced.
    Launch(0.6f, Vector3(0, -16, 30));
    Steps(2);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(log.Count("Bounce Angle is :- "), 1);
    EXPECT_TRUE(log.Contains("Bounce Angle is :- 9.27"));

    // 22 degrees up at 26 m/s qualifies.
    Launch(0.6f, Vector3(0, -40, 30));
    Steps(2);
    EXPECT_EQ(raised, 1);
    EXPECT_NEAR(reflected.y, 40 * 0.35f * Row(ObjectType::GROUND).bounce, 0.01f);

    // After a booster was used the bounce is no longer announced.
    DiamondSpwaner::BOOSTERUSED = true;
    Launch(0.6f, Vector3(0, -40, 30));
    Steps(2);
    BallScript::spawnNextBooster.Remove(this);
    EXPECT_EQ(raised, 1);
}

TEST_F(BallPhysicsTest, BoosterTriggerGetsTheBodyAndDebouncesTenSteps) {
    engine::GameObject* booster = world.CreateGameObject("Booster");
    booster->transform()->SetPosition(Vector3(0, 3, 4));
    auto* volume = booster->AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    volume->size = Vector3(4, 4, 4);
    auto* kicker = booster->AddComponent<TestBooster>();
    Launch(3.0f, Vector3(0, 0, 20));
    // The volume spans z 2 to 6 and the ball moves 0.4 m a step. It enters by about the fifth step
    // and is still inside at z 3.2 after eight, so there is one kick and more than 5 of the 10
    // ignored steps remain.
    Steps(8);
    EXPECT_EQ(kicker->kicks, 1);
    EXPECT_GT(ball->_ignoreOncolldioncount, 5);
}

TEST_F(BallPhysicsTest, SurfaceRowsByTag) {
    EXPECT_EQ(ball->GetBounceBytag("Road").name, Row(ObjectType::ROAD).name);
    EXPECT_EQ(ball->GetBounceBytag("Ground").name, Row(ObjectType::GROUND).name);
    // Tags are matched with their case, so "ground" gets the OTHER row just as an unknown tag
    // does.
    for (const char* tag : {"Untagged", "ground", "BALL"})
        EXPECT_EQ(ball->GetBounceBytag(tag).name, Row(ObjectType::OTHER).name);
}

// A ground contact ignores the contacts of exactly the next 3 physics steps, a booster those of the
// next 10. Contacts are handed to the ball inside the physics phase, where the engine's arrive.
TEST_F(BallPhysicsTest, DebounceIgnoresExactlyTheNextSteps) {
    engine::GameObject* boosterObject = world.CreateGameObject("Booster");
    auto* volume = boosterObject->AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    boosterObject->AddComponent<TestBooster>();
    engine::Collision ground;
    ground.gameObject = slab;
    ground.collider = slab->GetComponent<engine::BoxCollider>();
    ground.contactCount = 1;
    ground.contacts[0].normal = Vector3::up();

    struct Case {
        bool booster;
        int stepsLater;
        bool honoured;
    };
    for (const Case c : {Case{false, 1, false}, Case{false, 3, false}, Case{false, 4, true},
                         Case{true, 1, false}, Case{true, 10, false}, Case{true, 11, true}}) {
        SCOPED_TRACE(std::string(c.booster ? "booster" : "ground") + ", " + std::to_string(c.stepsLater));
        // From 50 m up the ball cannot reach the slab in at most 12 steps, so the hand-made
        // contacts are the only ones it gets.
        Launch(50.0f, Vector3(0, -20, 10));
        int step = 0;
        bool honoured = false;
        const int hook = world.AddPhaseHook(engine::FramePhase::Physics, [&] {
            // Step 0 delivers the contact that starts the countdown. The one at stepsLater tests
            // whether it is still running.
            if (step == 0) {
                if (c.booster)
                    ball->OnTriggerEnter(volume);
                else
                    ball->OnCollisionEnter(ground);
            } else if (step == c.stepsLater) {
                // The first ground contact may already have turned the ball upwards. Pointing it
                // down again makes an upward speed afterwards proof that this second contact was
                // handled.
                rb->SetVelocity(Vector3(0, -20, 10));
                ball->OnCollisionEnter(ground);
                honoured = rb->velocity().y > 0.0f;
            }
            ++step;
        });
        // The first contact uses up a step of its own, so a contact 3 steps later needs 4 steps.
        Steps(c.stepsLater + 1);
        // The hook refers to this case's locals and must be gone before they are.
        world.RemovePhaseHook(hook);
        EXPECT_EQ(honoured, c.honoured);
    }
}

// The last guard: a flight past a bound (too fast, too long, too far) is stopped where the ball is,
// with one warning, so no value can hang a round; a flight inside the bounds is left alone.
TEST_F(BallPhysicsTest, AFlightPastABoundIsStoppedWhereTheBallIsWithOneWarning) {
    const struct {
        Vector3 velocity;
        float height;
        int steps;
        const char* warning;  // nullptr: no guard
    } cases[] = {
        {{0, 0, 5000}, 100, 3, "the ball flies at 5000 m/s, above 2000"},
        {{0, 0, 1}, 1000, 30001, "the flight lasted 600 s"},  // drifts in the air for ten minutes
        {{0, 0, 1}, 1000, 29000, nullptr},
    };
    for (const auto& c : cases) {
        engine::ScopedLogCapture log;
        Launch(c.height, c.velocity);
        Steps(c.steps);
        const Vector3 at = ball->transform()->position();
        Steps(10);
        EXPECT_EQ(ball->flightBoundExceeded(), c.warning != nullptr) << c.steps;
        EXPECT_EQ(log.Count("The shot is ended where the ball is"), c.warning ? 1 : 0);
        if (!c.warning) continue;
        EXPECT_TRUE(log.Contains(c.warning));
        EXPECT_EQ(rb->velocity(), Vector3::zero());
        EXPECT_LT((ball->transform()->position() - at).magnitude(), 1e-3f);  // stopped, not moved
    }
}

TEST(FlightBounds, EachBoundAndItsEdge) {
    const struct {
        float seconds;
        Vector3 position, velocity;
        const char* reason;  // nullptr: within
    } cases[] = {
        {600, {0, 0, 1e6f}, {0, 0, 2000}, nullptr}, {600.1f, {}, {}, "the flight lasted"},
        {1, {}, {0, 2001, 0}, "m/s, above 2000"},   {1, {0, 0, -1.1e6f}, {}, "m away"},
        {1, {}, {std::nanf(""), 0, 0}, "m/s"},
    };
    for (const auto& c : cases) {
        const std::string why = FlightBoundExceeded(c.seconds, c.position, c.velocity);
        if (!c.reason)
            EXPECT_EQ(why, "");
        else
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}
