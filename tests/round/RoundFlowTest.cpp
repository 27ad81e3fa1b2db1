// The round's states in the real start scene: entry actions, timers, the record, the decision after
// the result popup, and the two shots the tuning promises.
#include "tests/round/RoundFixture.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioHandler.h"
#include "game/ball/BallScript.h"
#include "game/camera/CameraScript.h"

namespace {

// Ticks frame by frame and keeps a fill amount only when it differs from the last, so the list's
// size counts the bar's steps and its sorted order shows that the bar does not run backwards. The
// 5 s cap turns a stuck load into a failed assert instead of an endless loop.
TEST_F(RoundFixture, TheLoadingBarFillsWhileTheLevelLoads) {
    std::vector<float> fills;
    while (gm->_CurrentGamePlayState == State::START && world.time().time < 5.0) {
        world.Tick(kFrame);
        const float f = gm->_LoadingCanvas_Bar->fillAmount();
        if (fills.empty() || f != fills.back()) fills.push_back(f);
    }
    ASSERT_EQ(gm->_CurrentGamePlayState, State::METERTAP);
    EXPECT_GE(fills.size(), 3u);  // more than a jump from empty to full
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_FLOAT_EQ(fills.back(), 1.0f);
    EXPECT_NEAR(world.time().time, 1.1, 0.2);  // 0.1 s, the load, then 1 s
}

TEST_F(RoundFixture, OneRoundRunsItsStatesAndOnlyFlyingStatesHaveAHandler) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    EXPECT_TRUE(gm->hasUpdateDelegate());
    EXPECT_FALSE(gm->_LoadingCanvas->activeSelf());
    EXPECT_FLOAT_EQ(gm->_LoadingCanvas_Bar->fillAmount(), 1.0f);
    EXPECT_TRUE(gm->_MeterParent->activeSelf());

    // Presses in the meter's first second are ignored, so the tap comes 1.05 s in, just past it.
    Run(1.05f);
    TapScreen();
    EXPECT_EQ(gm->_CurrentGamePlayState, State::BallCOME);
    EXPECT_TRUE(gm->_MeterParent->activeSelf());  // the stopped marker shows the grade
    ASSERT_TRUE(RunUntil(State::BALLHIT, 10.0f));
    EXPECT_TRUE(gm->hasUpdateDelegate());
    EXPECT_FALSE(gm->_MeterParent->activeSelf());  // in flight the player watches the ground
    // Starts at -1 so that a flight that sends no update fails the comparison with the final
    // distance.
    int reported = -1;
    GameManager::OnBallDistanceUpdate.Add(this, [&](int32_t metres) { reported = metres; });
    while (!gm->_ballScript->rb->isKinematic() && world.time().time < 120.0) world.Tick(kFrame);
    GameManager::OnBallDistanceUpdate.Remove(this);
    const double stopped = world.time().time;
    ASSERT_TRUE(RunUntil(State::BALLDISTANCEUI));
    // The tolerance of 0.02 s is a little more than one frame of 1/60 s, about 0.017 s, because
    // the state is sampled once a frame.
    EXPECT_NEAR(world.time().time - stopped, 2.0, 0.02);  // the ball is frozen, the distance shows 2 s later
    EXPECT_EQ(reported, gm->currDistanceMeter());
    EXPECT_FALSE(gm->hasUpdateDelegate());
    EXPECT_FALSE(gm->_MeterParent->activeSelf());
    const double shown = world.time().time;
    ASSERT_TRUE(RunUntil(State::RESULTUI, 10.0f));
    EXPECT_NEAR(world.time().time - shown, 3.0, 0.02);
    EXPECT_FALSE(gm->hasUpdateDelegate());
    EXPECT_TRUE(gm->_ShowMaxDistance);  // the first shot of a new player is a record
    EXPECT_EQ(Prefs(PlayerPrefKey::MAX_DISTANCE), gm->currDistanceMeter());
    // The marker is not steered here, so the tap may be graded either way; the sum checks that the
    // shot was counted exactly once.
    EXPECT_EQ(Prefs(PlayerPrefKey::NORMAL_SHOTS) + Prefs(PlayerPrefKey::PERFECT_SHOTS), 1);
}

// The early press falls 0.9 s in, and the next 0.2 s carry the meter past its first second with no
// new press. A remembered press would bowl then, so the state is checked before the second tap.
TEST_F(RoundFixture, APressInTheFirstSecondIsIgnoredAndNotRemembered) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    Run(0.9f);
    TapScreen();
    Run(0.2f);
    EXPECT_EQ(gm->_CurrentGamePlayState, State::METERTAP);
    TapScreen();
    EXPECT_EQ(gm->_CurrentGamePlayState, State::BallCOME);
}

// Each obstacle is lifted before the next is tried, and the last tap bowls, which shows that the
// obstacles alone had stopped the earlier ones.
TEST_F(RoundFixture, ATapOnTheUiOrWhileTheCameraMovesIsNoShot) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    Run(1.05f);
    gm->_CameraScript->mIsTweening = true;
    TapScreen();
    EXPECT_EQ(gm->_CurrentGamePlayState, State::METERTAP);
    gm->_CameraScript->mIsTweening = false;
    engine::GameObject* cover = world.FindByPath("Canvas/ResultPopup");
    cover->SetActive(true);  // its dimmed backdrop catches taps
    TapScreen();
    EXPECT_EQ(gm->_CurrentGamePlayState, State::METERTAP);
    cover->SetActive(false);
    TapScreen();
    EXPECT_EQ(gm->_CurrentGamePlayState, State::BallCOME);
}

TEST_F(RoundFixture, APerfectTapBowlsInSlowMotionAndOutflies) {
    const int worst = Shot(72.0f, 75.0f);
    EXPECT_FALSE(gm->_IsPerfectShot);
    Collect();
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    Run(1.05f);
    while (!(gm->MarkerAngle() >= -3.0f && gm->MarkerAngle() <= 3.0f)) world.Tick(kFrame);
    TapScreen();
    EXPECT_TRUE(gm->_IsPerfectShot);
    float slowest = 1.0f;
    while (gm->_CurrentGamePlayState == State::BallCOME) {
        world.Tick(kFrame);
        slowest = std::min(slowest, engine::Time::timeScale());
    }
    EXPECT_LT(slowest, 0.5f);
    // At the hit the game holds still for a moment, then runs in real time.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    // Run counts unscaled time, so its 0.1 s pass even while the time scale is 0.
    Run(0.1f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_TRUE(RunUntil(State::RESULTUI));
    EXPECT_GT(gm->currDistanceMeter(), worst);
    EXPECT_TRUE(log.Contains("Perfect tap "));
}

// With gravity off the ball keeps its height of 40 and does not land, so the time limit has to end
// the flight. The expected 12 s are that 10 s limit plus the 2 s between the ball's stop and the
// distance display.
TEST_F(RoundFixture, ASlowBallThatNeverTouchesTheGroundEndsAfterTenSeconds) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    Run(1.05f);
    TapScreen();
    ASSERT_TRUE(RunUntil(State::BALLHIT, 10.0f));
    engine::Rigidbody& rb = *gm->_ballScript->rb;
    rb.SetUseGravity(false);
    rb.SetVelocity({0.0f, 0.0f, 1.0f});  // drifting, far above the ground
    gm->_ballScript->transform()->SetPosition({0.0f, 40.0f, 30.0f});
    const double start = world.time().time;
    ASSERT_TRUE(RunUntil(State::BALLDISTANCEUI, 20.0f));
    EXPECT_NEAR(world.time().time - start, 10.0 + 2.0, 0.1);
}

// Calls SetMaxDistance directly with 40, 40 and 41, starting from no stored record. The first and
// third beat what is stored, so two "Distance " events are expected; rfind with position 0 matches
// only at the start of the text.
TEST_F(RoundFixture, AnEqualDistanceIsNoRecordAndOneMetreMoreIs) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    gm->SetMaxDistance(40);
    EXPECT_TRUE(gm->_ShowMaxDistance);
    gm->SetMaxDistance(40);
    EXPECT_FALSE(gm->_ShowMaxDistance);
    gm->SetMaxDistance(41);
    EXPECT_TRUE(gm->_ShowMaxDistance);
    EXPECT_EQ(Prefs(PlayerPrefKey::MAX_DISTANCE), 41);
    int records = 0;
    for (const auto& e : analytics->events) records += e.progression01.rfind("Distance ", 0) == 0;
    EXPECT_EQ(records, 2);
    EXPECT_TRUE(Sent("Distance 41"));
}

TEST_F(RoundFixture, TheOnboardingCheckDecidesByPreferenceLevelAndRecord) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    struct Case {
        int pref, mainLevel;
        bool record;
        State state;
        int prefAfter;
    } cases[] = {
        {0, 1, true, State::METERTAP, 0},       // level 1: nothing yet
        {0, 2, true, State::METERTAP, 1},       // first check at level 2 only arms it
        {1, 2, false, State::METERTAP, 1},      // armed, but no record
        {1, 2, true, State::ONBOARDING_UI, 1},  // armed and a record: the popup
        {1, 1, true, State::METERTAP, 1},      {2, 5, true, State::METERTAP, 2},  // claimed: never again
    };
    // The cases run in order on one scene, and the state is not reset between them. The popup case
    // ends in ONBOARDING_UI and the one after it expects METERTAP, so the check itself has to set
    // that state.
    for (const Case& c : cases) {
        gm->SetPrefs(PlayerPrefKey::ONBOARDING, c.pref);
        data->userModel.mainLevel = c.mainLevel;
        gm->_ShowMaxDistance = c.record;
        gm->UiOnBoardPopup->SetActive(false);
        const bool shown = gm->CheckForOnBoarding();
        EXPECT_EQ(gm->_CurrentGamePlayState, c.state) << c.pref << " " << c.mainLevel << " " << c.record;
        EXPECT_EQ(shown, c.state == State::ONBOARDING_UI);
        EXPECT_EQ(gm->UiOnBoardPopup->activeSelf(), shown);
        EXPECT_EQ(Prefs(PlayerPrefKey::ONBOARDING), c.prefAfter);
    }
    EXPECT_TRUE(log.Contains("CheckForOnBoarding current level 1"));
}

TEST_F(RoundFixture, AFewUpgradesLetAPerfectTapReachLevelTwo) {
    const float target = data->gameDataScriptable->GetDistanceToAchiveByLevel(2);
    // Shot stops the marker within the given angles: -3 to 3 lies well inside the perfect band,
    // while -75 to -70 further down is a tap far from the centre.
    const int perfect = Shot(-3.0f, 3.0f);
    EXPECT_LT(perfect, target) << "the starting upgrades should not reach level 2 at once";
    Collect();
    EXPECT_GE(Shot(-75.0f, -70.0f), 10);  // even the worst tap flies
    // Written while the result popup is still open, so the upgrades are in place before Collect
    // lets the next round begin.
    data->userModel.strngthLevel = 5;
    data->userModel.speedLevel = 4;
    data->userModel.bounceLevel = 3;
    Collect();
    EXPECT_GE(Shot(-3.0f, 3.0f), target);
}

}  // namespace

// TapScreen ticks just two frames and nothing runs after it, so the music has to stop together
// with the change to BallCOME, not fade out later.
TEST_F(RoundFixture, AQuietLoopPlaysUnderTheMeterUntilTheTap) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    AudioHandler* audio = AudioHandler::SharedInstance();
    ASSERT_TRUE(audio);
    EXPECT_TRUE(audio->mMusicAudioSource->isPlaying());
    EXPECT_TRUE(audio->mMusicAudioSource->loop);
    Run(1.05f);
    TapScreen();
    EXPECT_EQ(gm->_CurrentGamePlayState, State::BallCOME);
    EXPECT_FALSE(audio->mMusicAudioSource->isPlaying());
    EXPECT_TRUE(audio->mCrowdAudioSource->isPlaying());  // the crowd stays
}
