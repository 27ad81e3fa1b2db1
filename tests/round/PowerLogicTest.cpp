// The strength table: extra percent of strength by the tap's closeness to the centre.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/round/PowerLogicScript.h"

TEST(PowerLogicTest, InterpolatesTheFirstCoveringRow) {
    engine::World world;
    auto* p = world.CreateGameObject("Power")->AddComponent<PowerLogicScript>();
    // A row reads as name, from, to, extra percent at from, extra percent at to. Closeness 25 is
    // halfway through the low row, so it earns 5 percent and 100 becomes 105.
    p->_StrengthPercentageCoantainerList = {{"low", 0, 50, 0, 10}, {"high", 50, 100, 10, 50}};
    EXPECT_FLOAT_EQ(p->GetFinalStrength(100, 0), 100.0f);
    EXPECT_FLOAT_EQ(p->GetFinalStrength(100, 25), 105.0f);
    EXPECT_FLOAT_EQ(p->GetFinalStrength(100, 50), 110.0f);  // first row wins at the shared end
    // Closeness 100 is the end of the high row, which gives its full 50 percent.
    EXPECT_FLOAT_EQ(p->GetFinalStrength(100, 100), 150.0f);

    p->_StrengthPercentageCoantainerList = {{"all", 0, 100, 0, 50}};
    EXPECT_FLOAT_EQ(p->GetFinalStrength(40, 100), 1.5f * 40);
}

TEST(PowerLogicTest, AGapInTheTableKeepsThePlainStrengthAndSaysSo) {
    engine::World world;
    engine::ScopedLogCapture log;
    auto* p = world.CreateGameObject("Power")->AddComponent<PowerLogicScript>();
    p->_StrengthPercentageCoantainerList = {{"low", 0, 40, 0, 10}, {"high", 60, 100, 10, 50}};
    // Closeness 50 falls between the rows, which end at 40 and start at 60, so the 80 comes back
    // unchanged and a message is logged.
    EXPECT_FLOAT_EQ(p->GetFinalStrength(80, 50), 80.0f);
    EXPECT_TRUE(log.Contains("no strength row covers"));
}
