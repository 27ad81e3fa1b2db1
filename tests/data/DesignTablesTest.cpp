// The design tables: price growth, lookups with their fallbacks, and the draws.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/GameDataScriptable.h"

namespace {

// Builds a table entry whose rows have level ids from 1 up and percentages rising by 10 from zero:
// three rows get 0, 10 and 20. Prices are not filled in here; SetAllUpdateValueOfParameter works
// them out.
ParameterDataContainer Parameter(ParameterType type, float initialValue, float initialCurrency, int rows) {
    ParameterDataContainer p;
    p._ParameterType = type;
    p._InitialParameterValue = initialValue;
    p._InitialCurrencyValue = initialCurrency;
    for (int i = 1; i <= rows; ++i) {
        LevelValuePercentageContainer row;
        row._LevelID = i;
        row._IncreMentPercentage = 10.0f * static_cast<float>(i - 1);
        p._LevelValuePercentageContainerList.push_back(row);
    }
    return p;
}

}  // namespace

// Each row's price grows from the one before, and the first row grows too: 100 becomes 110, then
// 121, then 133.1, which is read back as 133. A second run starts again from the initial value and
// not from the prices already grown.
TEST(PriceGrowth, GrowsEveryRowOnceFromTheInitialValue) {
    GameDataScriptable d;
    d._ParameterDataContainer.push_back(Parameter(ParameterType::STRENGTH, 10, 100, 3));
    d._CurrenencyValuePercentageUpgrade.push_back({"all", 1, 10, 10.0f});
    d.SetAllUpdateValueOfParameter();
    EXPECT_EQ(d.GetUpgradeCurrencyForParameter(ParameterType::STRENGTH, 1), 110);
    EXPECT_EQ(d.GetUpgradeCurrencyForParameter(ParameterType::STRENGTH, 2), 121);
    EXPECT_EQ(d.GetUpgradeCurrencyForParameter(ParameterType::STRENGTH, 3), 133);
    // Running it again gives the same prices.
    d.SetAllUpdateValueOfParameter();
    EXPECT_EQ(d.GetUpgradeCurrencyForParameter(ParameterType::STRENGTH, 3), 133);
}

TEST(PriceGrowth, UsesTheRowPositionNotItsLevelIdAndLogsMissingRanges) {
    GameDataScriptable d;
    ParameterDataContainer p = Parameter(ParameterType::SPEED, 10, 100, 2);
    // Sets id and position apart. Growth goes by position, so this row counts as level 1, falls in
    // the range 1 to 1 and grows by 50 percent to 150. The price lookup goes by id and has to ask
    // for 7.
    p._LevelValuePercentageContainerList[0]._LevelID = 7;  // position 0, id 7
    d._ParameterDataContainer.push_back(p);
    d._CurrenencyValuePercentageUpgrade.push_back({"first", 1, 1, 50.0f});
    engine::ScopedLogCapture log;
    d.SetAllUpdateValueOfParameter();
    EXPECT_EQ(d.GetUpgradeCurrencyForParameter(ParameterType::SPEED, 7), 150);
    EXPECT_EQ(d.GetUpgradeCurrencyForParameter(ParameterType::SPEED, 2),
              150);  // level 2 has no range: no growth
    // The text ends in the default 0 followed by the level 2, with nothing between them. The one
    // match shows that the first row, whose level has a range, was not reported.
    EXPECT_EQ(log.Count("Please Fill Increment Perc Data Returning Default 02"), 1);
}

TEST(PriceGrowth, WithoutRangesEveryPriceIsTheInitialValueAndEachRowIsReported) {
    GameDataScriptable d;
    d._ParameterDataContainer.push_back(Parameter(ParameterType::STRENGTH, 10, 99.9f, 3));
    d._ParameterDataContainer.push_back(Parameter(ParameterType::BOUNCE, 10, 50, 2));
    engine::ScopedLogCapture log;
    d.SetAllUpdateValueOfParameter();
    // Leaves off the level at the end, so the text matches the report of every row: three of one
    // parameter and two of the other.
    EXPECT_EQ(log.Count("Please Fill Increment Perc Data Returning Default 0"), 5);
    // The price 99.9 is cut to 99, not rounded to 100.
    EXPECT_EQ(d.GetUpgradeCurrencyForParameter(ParameterType::STRENGTH, 3), 99);
}

TEST(ParameterLookups, ValuesAndMaximumLevel) {
    GameDataScriptable d;
    ParameterDataContainer speed = Parameter(ParameterType::SPEED, -20, 100, 3);
    speed.intialStrength = 4;
    d._ParameterDataContainer.push_back(speed);
    engine::ScopedLogCapture log;
    // The percentage applies to the initial value and keeps its sign: level 3 has 20 percent, so
    // -20 becomes -24. The extra strength is worked out likewise: 4 plus 10 percent is 4.4 at
    // level 2.
    EXPECT_FLOAT_EQ(d.GetUpgradeValueForparameter(ParameterType::SPEED, 3), -24.0f);
    EXPECT_FLOAT_EQ(d.GetStrengthBySpeedParameter(2), 4.4f);
    EXPECT_FLOAT_EQ(d.GetUpgradePercForparameter(ParameterType::SPEED, 2), 10.0f);
    EXPECT_FALSE(d.IsParameterMaxLevelReached(ParameterType::SPEED, 3));
    // The maximum counts as reached when the level has no row, not at the last row: with three
    // rows, level 3 is still below it and level 4 is not.
    EXPECT_TRUE(d.IsParameterMaxLevelReached(ParameterType::SPEED, 4));
    // The pitch's own growth moves the angle only; the extra strength and the shown gain keep theirs.
    for (auto& row : d._ParameterDataContainer[0]._LevelValuePercentageContainerList)
        row.pitchPercentage = 5.0f;
    // Once set, the pitch's 5 percent takes the place of the row's 20 for this value: -20 becomes
    // -21. The strength still uses 20 percent, so 4 becomes 4.8.
    EXPECT_FLOAT_EQ(d.GetUpgradeValueForparameter(ParameterType::SPEED, 3), -21.0f);
    EXPECT_FLOAT_EQ(d.GetStrengthBySpeedParameter(3), 4.8f);
    EXPECT_FLOAT_EQ(d.GetUpgradePercForparameter(ParameterType::SPEED, 3), 20.0f);
    // Running past the last row of a parameter that has an entry is a normal answer, so the check
    // of level 4 above logs nothing.
    EXPECT_TRUE(log.sink().lines.empty());
}

TEST(ParameterLookups, MissingEntriesOrRowsLogTheirTextAndReturnDefaults) {
    GameDataScriptable d;
    d._ParameterDataContainer.push_back(Parameter(ParameterType::SPEED, 10, 100, 2));
    engine::ScopedLogCapture log;
    // A parameter without an entry also counts as being at its maximum, but this time with an
    // error. The text has no space before the name here, while the price lookup's has one, so the
    // two must not be merged.
    EXPECT_TRUE(d.IsParameterMaxLevelReached(ParameterType::COUNT, 2));
    EXPECT_TRUE(
        log.Contains("Please Fill GetUpgradeCurrencyForParameter Perc Data Returning Default 0COUNT2"));
    EXPECT_EQ(d.GetUpgradeCurrencyForParameter(ParameterType::SPEED, 9), 0);
    EXPECT_TRUE(
        log.Contains("Please Fill GetUpgradeCurrencyForParameter Perc Data Returning Default 0 SPEED9"));
    EXPECT_EQ(d.GetUpgradePercForparameter(ParameterType::BOUNCE, 1), 0.0f);
    EXPECT_TRUE(log.Contains("Please Fill GetUpgradePercForparameter Perc Data Returning Default 0 BOUNCE1"));
    // The value lookup logs the same words as the percentage lookup, with only the parameter and
    // level differing. The strength lookup shares them too but gives the level alone.
    EXPECT_EQ(d.GetUpgradeValueForparameter(ParameterType::STRENGTH, 1), 0.0f);
    EXPECT_TRUE(
        log.Contains("Please Fill GetUpgradePercForparameter Perc Data Returning Default 0 STRENGTH1"));
    EXPECT_EQ(d.GetStrengthBySpeedParameter(5), 0.0f);
    EXPECT_TRUE(log.Contains("Please Fill GetUpgradePercForparameter Perc Data Returning Default 0 5"));
    for (const auto& line : log.sink().lines) EXPECT_EQ(line.level, engine::LogLevel::Error);
}

TEST(LevelLookups, BonusesDistancesAndTheirSharedFallbackText) {
    GameDataScriptable d;
    // Of the two numbers after the level, the first is the strength bonus and the second the
    // currency bonus; different values catch a mix-up.
    d._LevelWiseBonusContainer.push_back({"l2", 2, 4.0f, 10.0f});
    d._LevelDistanceContainer.push_back({"l2", 2, 45.5f});
    EXPECT_FLOAT_EQ(d.GetBonusCurrencyIncrementPerc(2), 10.0f);
    EXPECT_FLOAT_EQ(d.GetBonusStregthIncrementPerc(2), 4.0f);
    EXPECT_FLOAT_EQ(d.GetDistanceToAchiveByLevel(2), 45.5f);
    engine::ScopedLogCapture log;
    EXPECT_EQ(d.GetBonusCurrencyIncrementPerc(3), 0.0f);
    EXPECT_EQ(d.GetBonusStregthIncrementPerc(3), 0.0f);
    // Both bonus lookups log this one text, hence two matches. The distance lookup starts with the
    // same words but ends in Infinity, and its default is a distance that no finite one can reach.
    EXPECT_EQ(log.Count("Please FillGetBonusCurrencyIncrementPerc Returning Default 0"), 2);
    EXPECT_TRUE(std::isinf(d.GetDistanceToAchiveByLevel(3)));
    EXPECT_TRUE(log.Contains("Please FillGetBonusCurrencyIncrementPerc Returning Default Infinity"));
}

TEST(PickupCounts, ByGradeWithBothBoundsIncludedAndTenBetweenRanges) {
    GameDataScriptable d;
    // After the bounds come the counts for PERFECT, YELLOW and GREEN, in that order. Distances 0,
    // 10 and 20 below lie exactly on bounds and still find their range.
    d.diamondInfo.distaceWiseDiamondContainerList.push_back({"near", 0, 10, 8, 5, 3});
    d.diamondInfo.distaceWiseDiamondContainerList.push_back({"far", 11, 20, 9, 6, 4});
    EXPECT_EQ(d.GetCollatableCount(MetertapType::PERFECT, 10.0f), 8);
    EXPECT_EQ(d.GetCollatableCount(MetertapType::YELLOW, 0.0f), 5);
    EXPECT_EQ(d.GetCollatableCount(MetertapType::GREEN, 20.0f), 4);
    // A grade outside the known ones gives 0 even though the distance has a range. The default of
    // 10 is for a distance without one.
    EXPECT_EQ(d.GetCollatableCount(static_cast<MetertapType>(7), 5.0f), 0);
    engine::ScopedLogCapture log;
    // 10.5 falls in the gap between a range ending at 10 and one starting at 11, so it gets the
    // logged default.
    EXPECT_EQ(d.GetCollatableCount(MetertapType::PERFECT, 10.5f), 10);
    EXPECT_TRUE(log.Contains("Please Fill Increment Perc Data Returning Default 10"));
}

TEST(BoosterDraw, CumulativeThresholdsPickTheFirstBoosterOfTheRarity) {
    GameDataScriptable d;
    d.boosterContainer.push_back({"common", BoosterType::TRAMPOLINE, {}, BoosterRarity::COMMON});
    d.boosterContainer.push_back({"rare", BoosterType::FAN, {}, BoosterRarity::RARE});
    d.boosterContainer.push_back({"rare 2", BoosterType::TRAMPOLINE, {}, BoosterRarity::RARE});
    d.boosterContainer.push_back({"epic", BoosterType::SPRINGBOXGLOVE, {}, BoosterRarity::EPIC});
    // The numbers are running totals, not shares: a draw of 59 is common, 60 to 89 is rare and 90
    // upwards is epic. The rows must therefore stay in rising order.
    d.boosterRarityContainerList = {
        {"c", BoosterRarity::COMMON, 60}, {"r", BoosterRarity::RARE, 90}, {"e", BoosterRarity::EPIC, 100}};
    // Replay the shared stream to know each draw.
    engine::Random::InitState(42);
    engine::RandomStream replay(0);
    // A copy taken right after seeding, so drawing from it leaves the shared stream alone. The two
    // stay in step as long as GetBoosterByProb takes exactly one draw per call.
    replay = engine::Random::Shared();
    int seen[3] = {};
    for (int i = 0; i < 400; ++i) {
        const int r = replay.Range(0, 100);
        const BoosterContainer* b = d.GetBoosterByProb();
        ASSERT_NE(b, nullptr);
        const char* expected = r < 60 ? "common" : r < 90 ? "rare" : "epic";
        // "rare 2" is never expected: among boosters of one rarity the first in the list wins.
        EXPECT_EQ(b->name, expected) << "draw " << r;
        // The rarity's number is used as an index, so the three rarities must be numbered 0 to 2.
        // The counts then show that the draws reached every branch and the comparison was not
        // one-sided.
        ++seen[static_cast<int>(b->boosterRarity)];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    // Returns the running total as stored, 90, and not the 30 percent chance of drawing a rare
    // booster.
    EXPECT_FLOAT_EQ(d.GetBoosterrarityPerc(BoosterRarity::RARE), 90.0f);
}

TEST(BoosterDraw, MissingRowsReturnNothingWithTheirTexts) {
    GameDataScriptable d;
    engine::ScopedLogCapture log;
    // Lookups that return a pointer give null when no row fits, so callers have to check before
    // using it. The percentage lookup gives 0 instead.
    EXPECT_EQ(d.GetBoosterContainerByrarity(BoosterRarity::EPIC), nullptr);
    EXPECT_TRUE(log.Contains("Please Fill BoosterContainer Data Returning Default Null"));
    EXPECT_EQ(d.GetBoosterrarityPerc(BoosterRarity::EPIC), 0.0f);
    EXPECT_TRUE(log.Contains("Please Fill GetBoosterrarityPerc Data Returning Default 0"));
    EXPECT_EQ(d.GetPhysicsValueContainer(ObjectType::ROAD), nullptr);
    EXPECT_TRUE(log.Contains("Please Fill GetPhysicsValueContainer Data Returning Default"));
}

TEST(FlightLineDraw, TrueBelowTheChance) {
    GameDataScriptable d;
    d.chancesOfSpawningInTrajctrory = 25;
    engine::Random::InitState(7);
    engine::RandomStream replay = engine::Random::Shared();
    // The comparison is strict: with a chance of 25, a draw of 24 is true and 25 is false. Each
    // call must take one draw, or the copied stream would fall out of step.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(d.SpwanInTrajctory(), replay.Range(0, 100) < 25);
}
