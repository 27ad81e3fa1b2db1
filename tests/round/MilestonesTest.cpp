// The flying ball passing the best distance and the level's target: once each, logged, cheered.
#include "tests/round/RoundFixture.h"

#include "game/round/FlightMilestones.h"

namespace {

// Sets a record of 5 and a target of 12 while the meter waits, then lets one flight pass both.
// Events and log lines are counted separately, so a repeat in either fails.
TEST_F(RoundFixture, TheFlightPassesTheBestAndTheTargetOnceEach) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    gm->SetPrefs(PlayerPrefKey::MAX_DISTANCE, 5);
    data->gameDataScriptable->_LevelDistanceContainer[1]._distance = 12.0f;
    std::vector<int> best, target;
    FlightMilestones::OnBestDistancePassed.Add(this, [&](int32_t m) { best.push_back(m); });
    FlightMilestones::OnLevelTargetPassed.Add(this, [&](int32_t m) { target.push_back(m); });
    Run(1.05f);
    TapScreen();
    ASSERT_TRUE(RunUntil(State::RESULTUI));
    FlightMilestones::OnBestDistancePassed.Remove(this);
    FlightMilestones::OnLevelTargetPassed.Remove(this);
    // Guards the target checks below, which need a flight longer than 12. Comparing a whole vector
    // with one element checks both the distance sent and that it was sent once.
    ASSERT_GT(gm->currDistanceMeter(), 12);
    EXPECT_EQ(best, std::vector<int>{5});
    EXPECT_EQ(target, std::vector<int>{12});
    EXPECT_EQ(log.Count("Passed the best distance 5"), 1);
    EXPECT_EQ(log.Count("Passed the level target 12"), 1);
    EXPECT_EQ(log.Count("PlayCheerSoundBEST_DISTANCE"), 1);
    EXPECT_EQ(log.Count("PlayCheerSoundLEVEL_TARGET"), 1);
}

// SetUp clears the saved preferences, so there is no best distance here. The shared prefix "Passed
// the" covers both milestone messages.
TEST_F(RoundFixture, AFirstShotHasNoBestToPassAndAShortOneReachesNoTarget) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    data->gameDataScriptable->_LevelDistanceContainer[1]._distance = 5000.0f;
    Run(1.05f);
    TapScreen();
    ASSERT_TRUE(RunUntil(State::RESULTUI));
    EXPECT_FALSE(log.Contains("Passed the"));
    EXPECT_FALSE(log.Contains("PlayCheerSound"));
}

}  // namespace
