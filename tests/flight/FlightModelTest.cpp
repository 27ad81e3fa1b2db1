/*
 * Checks the ball's flight twice over, as a path computed in advance and as motion from frame to
 * frame, and then the hiding of objects between the camera and its target. A prediction fills a
 * table of up to 1000 steps and leaves its bounce and boundary indices in static members, so they
 * describe the latest call and have to be read before the next one. The flight tests drive the
 * model directly or through World::Tick. The last test sends game states to the hider and ticks
 * the world so that it casts its ray.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/ball/ZPXBallPhysics.h"
#include "game/camera/HideBlockingElement.h"

using namespace engine;

namespace {

class FlightFixture : public ::testing::Test {
  protected:
    // The body is added before the model, which exposes it as rb. Its own gravity is off because
    // the model computes the fall itself from the global Physics gravity.
    FlightFixture() {
        GameObject* go = world.CreateGameObject("ball");
        go->AddComponent<Rigidbody>()->SetUseGravity(false);
        model = go->AddComponent<ZPXBallPhysics>();
    }
    World world;
    ZPXBallPhysics* model = nullptr;
};

}  // namespace

TEST_F(FlightFixture, AStillBallPredictsNothing) {
    ScopedLogCapture log;
    // 0.2 squared twice gives 0.08, below the 0.1 at which the rolling test further down counts
    // the ball as stopped, so not one step is recorded.
    model->GetBallTeajctory({0, 1, 0}, {0.2f, 0.2f, 0.0f}, 0.0f);  // squared speed 0.08
    EXPECT_EQ(ZPXBallPhysics::FIRST_BOUNCE_INDEX, -1);
    EXPECT_EQ(ZPXBallPhysics::SECOND_BOUNCE_INDEX, -1);
    EXPECT_EQ(ZPXBallPhysics::MAX_CHECKINDEX, -1);
    EXPECT_EQ(model->Max_ChkIndex, -1);
    // Having no boundary is marked by 1000, one past the last index of the table, while the other
    // indices use -1. Code that uses this one as an index has to check for it first.
    EXPECT_EQ(ZPXBallPhysics::BOUNDRY_INDEX, 1000);
    EXPECT_TRUE(log.Contains("Velocity_ is :- (0.20, 0.20, 0.00)"));
}

TEST_F(FlightFixture, BouncesAndTheBoundaryFromTheOrigin) {
    model->SetDrag(0.0f);
    // Rising takes 10 / 9.81 = 1.02 s and falling as long again: about 2.04 s, or 102 steps. Entry
    // 0 is already one step in, so the landing is near index 101.
    model->GetBallTeajctory({0, 0.1f, 0}, {0, 10, 30}, 0.0f);
    // Up and down in about 2 s (100 steps of 0.02 s), then a lower second hop.
    EXPECT_NEAR(ZPXBallPhysics::FIRST_BOUNCE_INDEX, 101, 2);
    EXPECT_GT(ZPXBallPhysics::SECOND_BOUNCE_INDEX, ZPXBallPhysics::FIRST_BOUNCE_INDEX);
    const auto& table = model->_MainShotTrajctoryContainer;
    const int b = ZPXBallPhysics::BOUNDRY_INDEX;
    ASSERT_GT(b, 0);
    ASSERT_LT(b, 1000);
    // The boundary index is the first entry beyond 82 m, so the one before it has to be within.
    // The asserts above keep both lookups inside the table.
    EXPECT_GT(table[static_cast<size_t>(b)].pos.magnitude(), 82.0f);
    EXPECT_LE(table[static_cast<size_t>(b - 1)].pos.magnitude(), 82.0f);
    // Entry k is the state after k + 1 steps.
    EXPECT_NEAR(table[0].time, 0.02f, 1e-6f);
    EXPECT_NEAR(table[9].time, 0.2f, 1e-5f);

    // Measured from the world origin, not from the start: starting 100 m out, every point is beyond.
    model->GetBallTeajctory({0, 0.1f, 100}, {0, 5, 1}, 0.0f);
    EXPECT_EQ(ZPXBallPhysics::BOUNDRY_INDEX, 0);
}

TEST_F(FlightFixture, ABallThatNeverSlowsFillsTheTable) {
    ScopedLogCapture log;
    Physics::SetGravity({0, 0, 0});
    model->SetDrag(0.0f);
    // Remembers the address of the first entry. If a prediction made a new table or let it grow,
    // the address would be likely to change.
    const float* before = &model->_MainShotTrajctoryContainer.front().time;
    // Without gravity or drag the ball keeps its 1 m/s for the whole table: 1000 steps of 0.02 s
    // make 20 s and 20 m. The step count ends the prediction, and the last index is 999.
    model->GetBallTeajctory({0, 5, 0}, {0, 0, 1}, 0.0f);
    EXPECT_EQ(ZPXBallPhysics::MAX_CHECKINDEX, 999);
    EXPECT_EQ(ZPXBallPhysics::BOUNDRY_INDEX, 1000);  // 20 m out at most
    EXPECT_TRUE(log.Contains("exit by count 1"));
    EXPECT_EQ(before, &model->_MainShotTrajctoryContainer.front().time) << "the table is reused, not remade";
    // Gravity is global and is not reset by a new World, so later tests in this process would run
    // without it.
    Physics::SetGravity({0, -9.81f, 0});
}

TEST_F(FlightFixture, IdleUntilGivenAVelocityThenFliesAndRolls) {
    model->transform()->SetPosition({0, 0.1f, 0});
    int raised = 0;
    // Its address is what identifies the listener when it is removed. The value is not used.
    int key = 0;
    ZPXBallPhysics::OnBallPhysicsUpdateEvent.Add(&key, [&](Vector3, Vector3) { ++raised; });
    for (int i = 0; i < 30; ++i) world.Tick(0.02f);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(model->rb->isKinematic());

    // Setting a velocity hands the ball to the model: the body was not kinematic while idle and is
    // by the end of the flight.
    model->SetVelocity({0, 3, 5});
    // The loop is capped at 1200 ticks, or 24 s of game time, so a ball that does not slow down
    // fails the checks below instead of hanging the test.
    for (int i = 0; i < 60 * 20 && model->Velocity().sqrMagnitude() > 0.1f; ++i) world.Tick(0.02f);
    ZPXBallPhysics::OnBallPhysicsUpdateEvent.Remove(&key);
    EXPECT_GT(raised, 10);
    EXPECT_TRUE(model->rb->isKinematic());
    EXPECT_LE(model->Velocity().sqrMagnitude(), 0.1f);
    EXPECT_GT(model->transform()->position().z, 2.0f);
    // The world holds no ground object, so the model itself treats height 0 as the ground. A
    // rolling ball has its centre one radius above it.
    EXPECT_NEAR(model->transform()->position().y, model->_Radius, 1e-3f);
}

namespace {

// Places a wall 4 wide, 4 high and 1 deep on layer 8, the layer in the hider's mask below. Leaving
// out the renderer gives an object that stops the ray but has nothing to hide.
GameObject* Blocker(World& world, const char* name, Vector3 at, bool withRenderer) {
    GameObject* go = world.CreateGameObject(name);
    go->layer = 8;
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider>()->size = {4, 4, 1};
    if (withRenderer) go->AddComponent<MeshRenderer>();
    return go;
}

}  // namespace

TEST(HideBlockingElement, HidesOneBlockerPerFrameAndRestoresAtTheNextRound) {
    World world;
    GameObject* target = world.CreateGameObject("target");
    target->transform()->SetPosition({0, 0, 30});
    GameObject* camera = world.CreateGameObject("camera");
    HideBlockingElement* hider = camera->AddComponent<HideBlockingElement>();
    hider->_target = target;
    hider->_collisionLayer = 1 << 8;
    // All three blockers stand on the Z axis between the camera at the origin and the target at
    // 30, so their order along the ray is board 5, stand 10, tree 20.
    MeshRenderer* near = Blocker(world, "stand", {0, 0, 10}, true)->GetComponent<MeshRenderer>();
    MeshRenderer* far = Blocker(world, "tree", {0, 0, 20}, true)->GetComponent<MeshRenderer>();
    Blocker(world, "board", {0, 0, 5}, false);  // nearer still, but nothing to hide
    world.Tick(0.02f);

    hider->GamePlayStateEvent(GameManager::GamePlayState::BALLHIT);
    world.Tick(0.02f);
    // The first hit has no renderer: nothing is hidden or listed.
    EXPECT_TRUE(hider->hiddenRenderers().empty());

    // While the board stands it is the first hit, and the search does not go on to the stand
    // behind it. It has to go before anything can be hidden.
    world.Destroy(world.Find("board"));
    world.Tick(0.02f);  // the board still answers this frame's ray; it goes at the frame's end
    EXPECT_TRUE(hider->hiddenRenderers().empty());
    world.Tick(0.02f);
    world.Tick(0.02f);
    // Hiding changes how the stand is drawn, not its collider, so the second frame hits it again.
    // Both entries are the stand, and the tree behind it stays visible.
    ASSERT_EQ(hider->hiddenRenderers().size(), 2u);  // the stand stays in the way and is listed again
    EXPECT_EQ(near->shadowCastingMode, ShadowCastingMode::ShadowsOnly);
    EXPECT_EQ(far->shadowCastingMode, ShadowCastingMode::On);

    // A new round makes the listed renderers visible, empties the list and stops the tracking.
    // Restoring the stand twice does no harm, as both entries set the same value.
    hider->GamePlayStateEvent(GameManager::GamePlayState::METERTAP);
    EXPECT_EQ(near->shadowCastingMode, ShadowCastingMode::On);
    EXPECT_TRUE(hider->hiddenRenderers().empty());
    EXPECT_FALSE(hider->tracking());

    // A target behind the hider along Z gives a ray of no length.
    hider->GamePlayStateEvent(GameManager::GamePlayState::BALLHIT);
    target->transform()->SetPosition({0, 0, -30});
    world.Tick(0.02f);
    EXPECT_TRUE(hider->hiddenRenderers().empty());
}
