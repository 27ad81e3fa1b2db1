#include "tests/round/RoundFixture.h"

// The record line marks where the last shot ended on the screen; the next round takes it away.
TEST_F(RoundFixture, TheRecordLineGoesAtTheNextMeter) {
    engine::GameObject* line = world.FindByPath("Canvas/BallUI/MaxDistanceLine");
    ASSERT_TRUE(line);
    Shot(-3.0f, 3.0f);  // a first shot is always a record
    EXPECT_TRUE(line->activeSelf());
    Run(1.0f);
    Click("Canvas/ResultPopup/Panel/CollectButton");
    ASSERT_TRUE(RunUntil(State::METERTAP));
    EXPECT_FALSE(line->activeSelf());
}
