#include "tests/round/RoundFixture.h"

#include "game/ball/BallScript.h"
#include "game/camera/CameraScript.h"

using engine::Vector3;

// During a flight at 60 frames a second the ball and the camera are drawn somewhere new on every
// frame, though they move only on the 50 physics steps a second; back at the meter the camera is
// drawn at its view point at once.
TEST_F(RoundFixture, FlightIsDrawnMovingOnEveryFrame) {
    ASSERT_TRUE(RunUntil(State::METERTAP));
    Run(1.05f);
    TapScreen();
    ASSERT_TRUE(RunUntil(State::BALLHIT));
    Run(0.3f);
    const engine::Transform* ball = gm->_ballScript->transform();
    const engine::Transform* cam = gm->_CameraScript->transform();
    Vector3 ballDrawn = ball->drawPosition(), camDrawn = cam->drawPosition(), ballPose = ball->position();
    int stillPoses = 0;
    for (int frame = 0; frame < 90; ++frame) {
        world.Tick(kFrame);
        ASSERT_EQ(gm->_CurrentGamePlayState, State::BALLHIT);
        EXPECT_GT((ball->drawPosition() - ballDrawn).magnitude(), 0.05f) << "frame " << frame;
        EXPECT_GT((cam->drawPosition() - camDrawn).magnitude(), 0.01f) << "frame " << frame;
        stillPoses += ball->position() == ballPose;
        ballDrawn = ball->drawPosition();
        camDrawn = cam->drawPosition();
        ballPose = ball->position();
    }
    EXPECT_EQ(stillPoses, 15);  // one frame in six has no physics step

    ASSERT_TRUE(RunUntil(State::RESULTUI));
    Collect();
    ASSERT_TRUE(RunUntil(State::METERTAP));
    EXPECT_EQ(cam->drawPosition(), gm->_CameraScript->_Pont_MeterTap->transform()->position());
}
