#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/data/DesignData.h"
#include "content/scenes/StartScene.h"
#include "engine/core/Log.h"
#include "engine/curves/BezierCurve.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "game/ball/BallScript.h"
#include "game/camera/CameraScript.h"
#include "game/ground/ChunkManager.h"
#include "game/round/GameManager.h"
#include "game/round/PlayerScript.h"
#include "game/ui/DistanceMarker.h"
#include "tests/support/TempDir.h"

using engine::Vector3;
using State = GameManager::GamePlayState;

namespace {

// Where the ball and the hit point are when BALLHIT is raised.
struct HitWatcher {
    GameManager* gm = nullptr;
    int hits = 0;
    Vector3 ball;
    Vector3 hitPoint;
    void OnState(State s) {
        if (s != State::BALLHIT) return;
        ++hits;
        ball = gm->_ballScript->transform()->position();
        hitPoint = gm->_PlayerScript->GetHitPoint()->transform()->position();
    }
};

// The game's own start scene with the level on top, in a throw-away data folder.
class BallRoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto design = LoadDesignData(SIXER_SOURCE_CONTENT_DIR, error);
        ASSERT_TRUE(design && BuildStartScene(world, std::move(design), error)) << error;
        gm = GameManager::SharedInstance();
        ball = gm->_ballScript.get();
        RunUntil(State::METERTAP, 10.0f);
        ASSERT_EQ(gm->_CurrentGamePlayState, State::METERTAP);
    }

    void Frame() { world.Tick(1.0f / 60.0f); }
    void RunUntil(State state, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60.0f) && gm->_CurrentGamePlayState != state; ++i)
            Frame();
    }

    engine::ScopedLogCapture log;
    DataDirectory dataDir;
    engine::World world;
    GameManager* gm = nullptr;
    BallScript* ball = nullptr;
};

}  // namespace

TEST_F(BallRoundTest, ParkedAboveTheGroundWhileTheMeterRuns) {
    EXPECT_EQ(ball->transform()->position(), Vector3(0, 1000, 0));
    EXPECT_TRUE(ball->rb->isKinematic());
    EXPECT_FALSE(ball->coll->enabled());
    EXPECT_EQ(ball->gameObject()->tag, "BALL");
}

// The bowled ball starts 20 m in front of the hit point and reaches it on the frame that enters
// BALLHIT; the ground under the whole flight is there and the ball comes to rest on it.
TEST_F(BallRoundTest, BowledToTheBatThenFliesAndComesToRestOnTheGround) {
    for (int i = 0; i < 70; ++i) Frame();
    HitWatcher watch{gm};
    GameManager::OnGamePlayStateSetEvent.Add(&watch, &HitWatcher::OnState);
    gm->SetCurrentState(State::BallCOME);
    const Vector3 start = ball->transform()->position();
    EXPECT_EQ(start, gm->_PlayerScript->GetHitPoint()->transform()->position() + Vector3(0, 0, 20));
    int bowlingFrames = 0;
    while (gm->_CurrentGamePlayState == State::BallCOME && bowlingFrames < 1000) {
        Frame();
        ++bowlingFrames;
    }
    GameManager::OnGamePlayStateSetEvent.Remove(&watch, &HitWatcher::OnState);
    ASSERT_EQ(watch.hits, 1);
    EXPECT_EQ(watch.ball, watch.hitPoint);
    EXPECT_TRUE(ChunkManager::FOLLOW_PLAYER);

    // In flight: the cell under the camera's marker is always loaded.
    const ChunkManager* ground = world.FindObjectOfType<ChunkManager>();
    const CameraScript* camera = gm->_CameraScript.get();
    int frames = 0;
    while (gm->_CurrentGamePlayState == State::BALLHIT && frames < 60 * 40) {
        Frame();
        ++frames;
        const Vector3 m = camera->tempPos->transform()->position();
        ASSERT_GE(ground->FindChunkIndex(static_cast<int>(std::lround(m.x / 50.0f)),
                                         static_cast<int>(std::lround(m.z / 50.0f))),
                  0)
            << "no ground under the camera's marker at frame " << frames;
    }
    ASSERT_EQ(gm->_CurrentGamePlayState, State::BALLDISTANCEUI);
    EXPECT_FALSE(ChunkManager::FOLLOW_PLAYER);
    EXPECT_FALSE(camera->mFollowBallCamera);
    // At rest on the ground, the distance the truncated Z difference.
    EXPECT_TRUE(ball->isBallHittingGround());
    EXPECT_EQ(ball->rb->velocity(), Vector3::zero());
    const float dz =
        std::fabs(ball->transform()->position().z - gm->_PlayerScript->transform()->position().z);
    EXPECT_EQ(gm->currDistanceMeter(), static_cast<int>(dz));
    EXPECT_GT(gm->currDistanceMeter(), 10);
    EXPECT_TRUE(ball->distanceMarker->gameObject()->activeSelf());
    EXPECT_GE(log.Count("PlaySFxSoundBALL_BOUNCE"), 1);
}
