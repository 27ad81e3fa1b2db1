/*
 * Tests the camera that follows the ball: its tuning curves, follow steps, clouds, jumps and
 * glides between view points, ground marker and far clip. The static helpers are checked with
 * plain numbers, while the rig tests place camera and target by hand and call FollowStep or the
 * state callback directly. FolowCamera has to come before FollowStep, as it starts the follow and
 * supplies the shot direction. The ground tests add a slab on the layer the rig's mask selects.
 * World ticks are needed just where a delayed call or a tween has to run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"
#include "game/camera/CameraScript.h"
#include "game/ground/ChunkManager.h"

using engine::Vector3;

namespace {

// Round numbers that make the blend easy to check: speeds 10 to 50 map onto 0 to 1. The damp
// values run downwards, 0.5 to 0.1, since a smooth time must shrink for the camera to follow
// faster.
QVNCamContainer Tuning(bool damp) {
    QVNCamContainer c;
    c._MinMag = 10.0f;
    c._MaxMag = 50.0f;
    c._MinMoveSPeed = 2.0f;
    c._MaxMoveSPeed = 10.0f;
    c._MinMoveDamp = 0.5f;
    c._MaxMoveDamp = 0.1f;
    c._MinOffSetVector = Vector3(0, 3, -8);
    c._MaxOffSetVector = Vector3(0, 7, -20);
    c._UseDamp = damp;
    c.cameraMaxY = 60.0f;
    return c;
}

class CameraRigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::World::BuildScope scope(world);
        engine::GameObject* go = world.CreateGameObject("Camera");
        cam = go->AddComponent<engine::Camera>();
        rig = go->AddComponent<CameraScript>();
        rig->_QVNCamContainer = Tuning(false);
        target = world.CreateGameObject("Ball");
        rig->_Target = target;
        clouds = world.CreateGameObject("Clouds");
        // The clouds start off, so finding them active later shows that the rig switched them on.
        clouds->SetActive(false);
        rig->clouds = clouds;
    }
    engine::World world;
    engine::Camera* cam = nullptr;
    CameraScript* rig = nullptr;
    engine::GameObject* target = nullptr;
    engine::GameObject* clouds = nullptr;
};

}  // namespace

TEST(CameraFollowTuning, OffsetAndSpeedFollowTheBallSpeedWithinItsRange) {
    struct Case {
        float speed;
        bool damp;
        float expectSpeed;
        Vector3 expectOffset;
    };
    const Case cases[] = {
        {0.0f, false, 2.0f, {0, 3, -8}},  // slower than _MinMag: the minimum
        {10.0f, false, 2.0f, {0, 3, -8}},
        {30.0f, false, 6.0f, {0, 5, -14}},  // half way
        {50.0f, false, 10.0f, {0, 7, -20}},
        {200.0f, false, 10.0f, {0, 7, -20}},  // faster than _MaxMag: the maximum
        {30.0f, true, 0.3f, {0, 5, -14}},     // damped: the smooth time instead
        {0.0f, true, 0.5f, {0, 3, -8}},
    };
    // At speed 30 the blend is (30 - 10) / (50 - 10) = 0.5, giving speed 2 + 0.5 * 8 = 6, smooth
    // time 0.5 - 0.5 * 0.4 = 0.3 and offset (0, 5, -14). Outside 10 to 50 the blend is clamped.
    for (const Case& c : cases) {
        const QVNCamContainer t = Tuning(c.damp);
        EXPECT_FLOAT_EQ(CameraScript::FollowSpeedFor(t, c.speed), c.expectSpeed) << c.speed;
        EXPECT_EQ(CameraScript::FollowOffsetFor(t, c.speed), c.expectOffset) << c.speed;
    }
}

// The clip is the ground distance plus 100, but at least the default: 400 lands exactly on 500 and
// 650 gives 750. A negative distance stands for no ground hit.
TEST(CameraFarClip, BeyondTheGroundAheadButNeverBelowTheDefault) {
    EXPECT_FLOAT_EQ(CameraScript::FarClipFor(-1.0f, 500.0f), 500.0f);  // no hit
    EXPECT_FLOAT_EQ(CameraScript::FarClipFor(100.0f, 500.0f), 500.0f);
    EXPECT_FLOAT_EQ(CameraScript::FarClipFor(400.0f, 500.0f), 500.0f);
    EXPECT_FLOAT_EQ(CameraScript::FarClipFor(650.0f, 500.0f), 750.0f);
}

TEST_F(CameraRigTest, LinearFollowMovesTowardsTheOffsetPulledBackAlongTheShot) {
    // The direction need not be a unit vector. (0, 10, 10) is normalised, so one metre back is
    // about 0.707 on y and on z.
    rig->FolowCamera(Vector3(0, 10, 10));
    target->transform()->SetPosition(Vector3(0, 20, 100));
    rig->transform()->SetPosition(Vector3(0, 0, 0));
    rig->FollowStep(30.0f, 0.02f);
    // Desired: target + (0, 5, -14) + one metre back along the launch direction.
    const float back = 1.0f / std::sqrt(2.0f);
    // The target at (0, 20, 100) plus the offset gives (0, 25, 86), and the pull-back leaves about
    // (0, 24.29, 85.29).
    const Vector3 desired(0, 25 - back, 86 - back);
    EXPECT_EQ(rig->finalOffSetvector, Vector3(0, 5, -14));
    EXPECT_FLOAT_EQ(rig->finalSpeed, 6.0f);
    // The step covers 0.02 * 6 = 0.12 of the way. The rig started at the origin, so that is simply
    // 0.12 of the desired point.
    EXPECT_EQ(rig->transform()->position(), desired * (0.02f * 6.0f));
    // Looking at the ball.
    const Vector3 look = (target->transform()->position() - rig->transform()->position()).normalized();
    EXPECT_EQ(rig->transform()->forward(), look);

    // A factor above one is clamped: the camera lands on the desired point.
    rig->FollowStep(30.0f, 1.0f);
    EXPECT_EQ(rig->transform()->position(), desired);
}

TEST_F(CameraRigTest, DampedFollowCarriesItsVelocityAndConverges) {
    rig->_QVNCamContainer = Tuning(true);
    rig->FolowCamera(Vector3(0, 0, 1));
    target->transform()->SetPosition(Vector3(0, 0, 50));
    // Speed 0 uses the minimum offset: 50 - 8 = 42 on z, then one metre back along +Z gives 41.
    const Vector3 desired(0, 3, 41);
    float last = Vector3::Distance(rig->transform()->position(), desired);
    // 200 steps of 0.02 s are 4 s, eight times the 0.5 s smooth time, which is long enough to
    // settle within a centimetre.
    for (int i = 0; i < 200; ++i) {
        rig->FollowStep(0.0f, 0.02f);
        const float d = Vector3::Distance(rig->transform()->position(), desired);
        // The distance may not grow from one step to the next, so an overshoot past the desired
        // point fails here.
        EXPECT_LE(d, last + 1e-4f);
        last = d;
    }
    EXPECT_LT(last, 0.01f);
}

TEST_F(CameraRigTest, CloudsComeOnAtTheirHeightAndLeaveAfterTheirReverse) {
    rig->FolowCamera(Vector3(0, 1, 1));
    target->transform()->SetPosition(Vector3(0, 60, 100));  // exactly cameraMaxY
    rig->FollowStep(20.0f, 0.02f);
    EXPECT_TRUE(rig->cloudsEnable);
    EXPECT_TRUE(clouds->activeSelf());
    // With the clouds on, the clip is pulled in to 100.
    EXPECT_FLOAT_EQ(cam->farClipPlane, 100.0f);

    target->transform()->SetPosition(Vector3(0, 30, 150));
    rig->FollowStep(20.0f, 0.02f);
    // Still on until the delayed DisableClouds runs 1.3 s later.
    EXPECT_TRUE(rig->cloudsEnable);
    EXPECT_TRUE(rig->IsInvoking("DisableClouds"));
    // The clip goes back to 500 as soon as the target is below the height, without waiting for the
    // clouds to leave.
    EXPECT_FLOAT_EQ(cam->farClipPlane, 500.0f);
    // 80 frames are 1.33 s, just past the 1.3 s delay.
    for (int i = 0; i < 80; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_FALSE(rig->cloudsEnable);
    EXPECT_FALSE(clouds->activeSelf());
}

TEST_F(CameraRigTest, StatesJumpToViewPointsAndEndTheFollow) {
    using State = GameManager::GamePlayState;
    engine::GameObject* meter = world.CreateGameObject("MeterTap");
    meter->transform()->SetPositionAndRotation(Vector3(0, 2, -6), engine::Quaternion::Euler(10, 0, 0));
    engine::GameObject* levelUp = world.CreateGameObject("LevelUp");
    levelUp->transform()->SetPosition(Vector3(4, 1, 3));
    rig->_Pont_MeterTap = meter;
    rig->_Pont_Levelupgreade = levelUp;

    rig->CbGameManager_OnGamePlayStateSetEvent(State::METERTAP);
    EXPECT_EQ(rig->transform()->position(), Vector3(0, 2, -6));
    EXPECT_EQ(rig->transform()->rotation(), engine::Quaternion::Euler(10, 0, 0));
    // ONBOARDING shares the level-up view point; the camera has no separate one for it here.
    rig->CbGameManager_OnGamePlayStateSetEvent(State::ONBOARDING);
    EXPECT_EQ(rig->transform()->position(), Vector3(4, 1, 3));

    rig->FolowCamera(Vector3(0, 1, 1));
    // RESULTUI leaves the follow running; it is BALLDISTANCEUI that ends it.
    rig->CbGameManager_OnGamePlayStateSetEvent(State::RESULTUI);
    EXPECT_TRUE(rig->mFollowBallCamera);
    rig->CbGameManager_OnGamePlayStateSetEvent(State::BALLDISTANCEUI);
    EXPECT_FALSE(rig->mFollowBallCamera);
}

TEST_F(CameraRigTest, ViewPointTweenGlidesInHalfASecondAndTheFirstCompletionEndsIt) {
    engine::GameObject* selection = world.CreateGameObject("BatSelection");
    selection->transform()->SetPositionAndRotation(Vector3(2, 1, 3), engine::Quaternion::Euler(0, 200, 0));
    engine::GameObject* meter = world.CreateGameObject("MeterTap");
    meter->transform()->SetPosition(Vector3(0, 2, -6));
    rig->_Pont_BatSelction = selection;
    rig->_Pont_MeterTap = meter;

    // A glide takes 0.5 s, or 30 frames. The second starts at frame 15 and ends around frame 45,
    // so at frame 32 the first has finished and cleared mIsTweening while the second is still
    // moving. By frame 62 both are done and the camera rests at the second's goal, because that
    // one ended last.
    rig->TweenCameraToBatsmanSelcion();
    EXPECT_TRUE(rig->mIsTweening);
    for (int i = 0; i < 15; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(rig->mIsTweening);
    rig->TweenCameraTMeterTap();  // the first keeps running
    for (int i = 0; i < 17; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_FALSE(rig->mIsTweening);
    for (int i = 0; i < 30; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_EQ(rig->transform()->position(), Vector3(0, 2, -6));
    EXPECT_FALSE(rig->mIsTweening);
}

// Ground under the camera on layer 8, the camera's ground mask.
class CameraGroundTest : public CameraRigTest {
  protected:
    void SetUp() override {
        CameraRigTest::SetUp();
        world.GetService<engine::PhysicsWorld>();
        ground = world.CreateGameObject("Ground");
        ground->layer = 8;
        ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
        ground->AddComponent<engine::BoxCollider>()->size = Vector3(2000, 1, 2000);
        // The mask has one bit per layer, so bit 8 has to match the slab's layer for the rays to
        // hit it.
        rig->_GroundMask = 1 << 8;
    }
    engine::GameObject* ground = nullptr;
};

TEST_F(CameraGroundTest, MarkerSitsWhereTheThirtyDegreeRayMeetsTheGround) {
    rig->transform()->SetPositionAndRotation(Vector3(0, 10, 0), engine::Quaternion::identity());
    target->transform()->SetPosition(Vector3(0, 5, 40));
    rig->RacycastForLastCameraRenderPoint();
    // 10 m up, 30 degrees down: 10 / tan 30 ahead.
    EXPECT_NEAR(rig->tempPos->transform()->position().z, 10.0f / std::tan(30.0f * engine::Mathf::Deg2Rad),
                1e-3f);
    EXPECT_NEAR(rig->tempPos->transform()->position().y, 0.0f, 1e-4f);

    // Looking up, the ray misses: the marker follows the target.
    rig->transform()->SetRotation(engine::Quaternion::Euler(-60, 0, 0));
    // The ray is turned 30 degrees down from the rig, so a rig pitched 60 degrees up still sends
    // it 30 degrees upwards.
    rig->RacycastForLastCameraRenderPoint();
    EXPECT_EQ(rig->tempPos->transform()->position(), Vector3(0, 5, 40));

    // Ground on another layer is not seen.
    ground->layer = 0;
    // The rig is levelled again so that the layer, not the pitch, is the reason for this miss.
    rig->transform()->SetRotation(engine::Quaternion::identity());
    rig->RacycastForLastCameraRenderPoint();
    EXPECT_EQ(rig->tempPos->transform()->position(), Vector3(0, 5, 40));
}

// The marker is where a ray from an object at the rig's origin, turned 30 degrees down, meets the
// ground, to the bit, however the rig is held; and finding it makes no object.
TEST_F(CameraGroundTest, MarkerMatchesARayFromAChildAtTheRigsOriginForAnyRigPose) {
    // A moved and turned parent makes the rig's world pose differ from its local one, which the
    // "held" case relies on.
    engine::GameObject* holder = world.CreateGameObject("Holder");
    holder->transform()->SetPositionAndRotation(Vector3(4, 2, -3), engine::Quaternion::Euler(0, 20, 0));
    engine::GameObject* probe = world.CreateGameObject("Probe", rig->transform());
    probe->transform()->SetLocalPosition(Vector3::zero());
    probe->transform()->SetLocalEulerAngles(Vector3(30, 0, 0));
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
        bool held;
    };
    const Case cases[] = {
        {"plain", {1.3f, 12.7f, -4.9f}, {5, 17, 0}, {1, 1, 1}, false},
        {"negative zeros", {-0.0f, 9.0f, -0.0f}, {0, 0, 0}, {1, 1, 1}, false},
        {"rolled", {-7.1f, 22.4f, 31.9f}, {12, -140, 25}, {1, 1, 1}, false},
        {"scaled", {2.0f, 15.0f, 3.0f}, {-10, 45, 0}, {2, 0.5f, 3}, false},
        {"held", {0.4f, 11.0f, 8.3f}, {8, 60, 0}, {1, 1, 1}, true},
    };
    // Counted after the holder and probe exist, so a later difference can come only from objects
    // made while finding the marker.
    const int children = rig->transform()->childCount();
    const size_t roots = world.rootObjects().size();
    for (const Case& c : cases) {
        engine::Transform* t = rig->transform();
        // The parent is set first, so the local values below are relative to the parent of this
        // case.
        t->SetParent(c.held ? holder->transform() : nullptr);
        t->SetLocalPosition(c.position);
        t->SetLocalEulerAngles(c.euler);
        t->SetLocalScale(c.scale);
        rig->RacycastForLastCameraRenderPoint();
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(probe->transform()->position(), probe->transform()->forward(),
                                             hit, engine::Mathf::Infinity, 1 << 8))
            << c.name;
        const Vector3 marker = rig->tempPos->transform()->position();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(marker[i], hit.point[i]) << c.name << " " << i;
            // 0.0f and -0.0f compare equal, so the sign bit is checked separately to hold the
            // match to the bit.
            EXPECT_EQ(std::signbit(marker[i]), std::signbit(hit.point[i])) << c.name << " " << i;
        }
    }
    // The last case leaves the rig under the holder, which would make the root count one short.
    rig->transform()->SetParent(nullptr);
    EXPECT_EQ(rig->transform()->childCount(), children);
    EXPECT_EQ(world.rootObjects().size(), roots);
}

TEST_F(CameraGroundTest, FarClipReachesPastTheGroundAhead) {
    struct Case {
        float pitch;
        float farClip;
    };
    // From 10 m up: a ray pitched p degrees down meets the ground 10 / sin p away.
    const float far = 10.0f / std::sin(1.0f * engine::Mathf::Deg2Rad);
    // Looking up hits nothing and keeps the default. At 30 degrees the ground is 20 m away and 120
    // is still below 500. At 1 degree it is about 573 m away, inside the slab's 1000 m reach,
    // giving about 673.
    const Case cases[] = {{-10.0f, 500.0f}, {30.0f, 500.0f}, {1.0f, far + 100.0f}};
    for (const Case& c : cases) {
        rig->transform()->SetPositionAndRotation(Vector3(0, 10, 0), engine::Quaternion::Euler(c.pitch, 0, 0));
        rig->SetFarClipPlane();
        EXPECT_NEAR(cam->farClipPlane, c.farClip, 0.05f) << c.pitch;
    }
}

// Over a streamed neighbourhood reaching 650 m ahead and 350 m to each side, a low view that would
// see far past it is held to where the fog ends within it, ahead or turned to the side.
TEST_F(CameraGroundTest, FarClipStaysWithinTheStreamedGround) {
    world.GetService<engine::RenderSettings>();
    auto* ground = world.CreateGameObject("Streamer")->AddComponent<ChunkManager>();
    ground->chunkSizeX = ground->chunkSizeZ = 100;
    // Cells are 100 m wide and the centre cell adds half its width: 6 * 100 + 50 = 650 ahead and 3
    // * 100 + 50 = 350 to each side.
    ground->chunkCount = ChunkCount{6, 1, 3, 3};
    ground->Initgrids();
    rig->FolowCamera(Vector3(0, 1, 1));
    const float fogEnd = world.GetService<engine::RenderSettings>().fogEndFraction;
    struct Case {
        float yaw;
        float edge;  // the nearest edge along the view's width
    };
    for (const Case c : {Case{0.0f, 650.0f}, Case{60.0f, 350.0f}}) {
        rig->transform()->SetPositionAndRotation(Vector3(0, 10, 0),
                                                 engine::Quaternion::Euler(1.0f, c.yaw, 0));
        rig->SetFarClipPlane();
        // What counts is where the fog ends, the clip times fogEndFraction. It must stay inside
        // the edge yet past 60% of it: between 390 and 650 straight ahead, between 210 and 350
        // when turned.
        EXPECT_LT(cam->farClipPlane * fogEnd, c.edge) << c.yaw;
        EXPECT_GT(cam->farClipPlane * fogEnd, c.edge * 0.6f) << c.yaw;
    }
    // Not following, the clip reaches past the ground ahead as before.
    ChunkManager::FOLLOW_PLAYER = false;
    rig->SetFarClipPlane();
    // The flag is static, so it is set back to true for tests that run later in the same process.
    ChunkManager::FOLLOW_PLAYER = true;
    EXPECT_NEAR(cam->farClipPlane, 10.0f / std::sin(1.0f * engine::Mathf::Deg2Rad) + 100.0f, 0.05f);
}
