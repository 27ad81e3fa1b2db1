#include <algorithm>

#include "engine/time/Time.h"
#include "tests/round/RoundFixture.h"

// The bowling of a perfect tap runs in slow motion for a moment at its end; any other tap's takes
// its 2 s of real time.
TEST_F(RoundFixture, PerfectSlowMotionIsAMoment) {
    struct Case {
        float lo, hi;
        bool perfect;
    };
    for (const Case c : {Case{-3, 3, true}, Case{20, 30, false}}) {
        SCOPED_TRACE(c.perfect ? "perfect" : "green");
        ASSERT_TRUE(RunUntil(State::METERTAP));
        Run(1.05f);
        for (int i = 0; i < 600 && !(gm->MarkerAngle() >= c.lo && gm->MarkerAngle() <= c.hi); ++i)
            world.Tick(kFrame);
        TapScreen();
        ASSERT_TRUE(RunUntil(State::BallCOME, 1));
        double bowling = 0, slowed = 0;
        float lowest = 1;
        while (gm->_CurrentGamePlayState == State::BallCOME && bowling < 10) {
            world.Tick(kFrame);
            bowling += kFrame;
            if (gm->_CurrentGamePlayState != State::BallCOME) break;  // the hit's own hold is no slow motion
            lowest = std::min(lowest, engine::Time::timeScale());
            if (engine::Time::timeScale() < 0.999f) slowed += kFrame;
        }
        EXPECT_EQ(gm->_CurrentGamePlayState, State::BALLHIT);
        if (c.perfect) {
            EXPECT_GT(slowed, 1.4);
            EXPECT_LT(slowed, 2.0);
            EXPECT_NEAR(lowest, 1.0f / 3.0f, 0.05f);
        } else {
            EXPECT_NEAR(bowling, 2.0, 2 * kFrame);
            EXPECT_EQ(slowed, 0.0);
        }
        ASSERT_TRUE(RunUntil(State::RESULTUI));
        Collect();
    }
}
