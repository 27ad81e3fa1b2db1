#include "tests/round/RoundFixture.h"

#include "game/ball/BallScript.h"
#include "game/ui/DistanceMarker.h"

// The record line marks where the last shot ended on the screen; the result popup takes it away.
// The record line and the distance marker show where the ball stopped, and go when the result
// popup opens over them; the line does not come back with the next meter.
TEST_F(RoundFixture, TheEndMarkersGoWhenTheResultPopupOpens) {
    engine::GameObject* line = world.FindByPath("Canvas/BallUI/MaxDistanceLine");
    ASSERT_TRUE(line);
    ASSERT_TRUE(RunUntil(State::METERTAP));
    Run(1.05f);
    TapScreen();
    ASSERT_TRUE(RunUntil(State::BALLDISTANCEUI));
    Run(0.5f);
    EXPECT_TRUE(line->activeSelf());  // a first shot is always a record
    EXPECT_TRUE(gm->_ballScript->distanceMarker->gameObject()->activeSelf());
    ASSERT_TRUE(RunUntil(State::RESULTUI));
    EXPECT_FALSE(line->activeSelf());
    EXPECT_FALSE(gm->_ballScript->distanceMarker->gameObject()->activeSelf());
    Collect();
    ASSERT_TRUE(RunUntil(State::METERTAP));
    EXPECT_FALSE(line->activeSelf());
}
