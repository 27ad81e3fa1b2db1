// Taps that cut short the waits after a shot, and the meter showing it is arming.
#include "tests/round/RoundFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/ball/BallScript.h"
#include "game/round/WaitSkipper.h"
#include "game/ui/UiLvelUpgrade.h"
#include "game/ui/UiResultPopup.h"

namespace {

// Flies a shot to where the ball has just been stopped.
void FlyToRest(engine::World& world, GameManager* gm) {
    while (gm->_CurrentGamePlayState != GameManager::GamePlayState::BALLHIT && world.time().time < 30.0)
        world.Tick(1.0f / 60.0f);
    while (!gm->_ballScript->rb->isKinematic() && world.time().time < 120.0) world.Tick(1.0f / 60.0f);
}

TEST_F(RoundFixture, TapsSkipTheStillBallTheDistanceAndTheBounceIn) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    Run(1.05f);
    TapScreen();
    ASSERT_TRUE(RunUntil(State::BALLHIT, 10.0f));
    TapScreen();  // in flight a tap is nothing
    EXPECT_EQ(gm->_CurrentGamePlayState, State::BALLHIT);
    FlyToRest(world, gm);
    const double rest = world.time().time;
    const auto* skipper = gm->GetComponent<WaitSkipper>();
    ASSERT_TRUE(skipper);
    EXPECT_EQ(skipper->skips(), 0);

    TapScreen();
    EXPECT_EQ(gm->_CurrentGamePlayState, State::BALLDISTANCEUI);  // one tap, one wait
    const int metres = gm->currDistanceMeter();
    Run(0.5f);
    EXPECT_EQ(gm->_CurrentGamePlayState, State::BALLDISTANCEUI);
    TapScreen();
    EXPECT_EQ(gm->_CurrentGamePlayState, State::RESULTUI);
    UiResultPopup& popup = *gm->_UiResultPopup;
    EXPECT_TRUE(popup.isOpening());  // the tap that opened it does not also finish the bounce
    TapScreen();
    EXPECT_FALSE(popup.isOpening());
    EXPECT_EQ(popup._Parent->transform()->localScale(), engine::Vector3::one());
    EXPECT_FLOAT_EQ(popup.GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    EXPECT_EQ(skipper->skips(), 3);
    // The skipped state never comes back on its old timer.
    Run(5.5f);
    EXPECT_EQ(gm->_CurrentGamePlayState, State::RESULTUI);
    EXPECT_EQ(gm->currDistanceMeter(), metres);
    EXPECT_EQ(log.Count("SetCurrentState GamePlayState_ is :- RESULTUI"), 1);
    EXPECT_EQ(log.Count("PlaySFxSoundPOPUP"), 1);
    Click(kResultCollectButtonPath);
    ASSERT_TRUE(RunUntil(State::METERTAP, 3.0f));
    EXPECT_LT(world.time().time - rest, 5.5 + 3.0);  // what the taps saved came off the clock
}

TEST_F(RoundFixture, AnUntouchedRoundKeepsItsWaits) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    Run(1.05f);
    TapScreen();
    FlyToRest(world, gm);
    const double rest = world.time().time;
    ASSERT_TRUE(RunUntil(State::BALLDISTANCEUI));
    EXPECT_NEAR(world.time().time - rest, 2.0, 0.02);
    ASSERT_TRUE(RunUntil(State::RESULTUI));
    EXPECT_NEAR(world.time().time - rest, 5.0, 0.04);
    Run(0.3f);
    EXPECT_TRUE(gm->_UiResultPopup->isOpening());
    Run(0.25f);
    EXPECT_FALSE(gm->_UiResultPopup->isOpening());
    EXPECT_EQ(gm->GetComponent<WaitSkipper>()->skips(), 0);
}

TEST_F(RoundFixture, TheNeedleIsGreyUntilTheMeterTakesATap) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    engine::MeshRenderer* renderer = nullptr;
    for (auto* r : gm->_MarkerObjeect->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->gameObject()->name == "Needle") renderer = r;
    ASSERT_TRUE(renderer);
    world.Tick(kFrame);
    const engine::Color arming = renderer->material().color;
    EXPECT_LT(arming.r, 0.6f);
    Run(1.05f);
    EXPECT_EQ(renderer->material().color, engine::Color::white());
    TapScreen();
    EXPECT_EQ(gm->_CurrentGamePlayState, State::BallCOME);
}

TEST_F(RoundFixture, ALevelUpTapIsTakenAfterItsFirstMomentsAndKeepsTheLevel) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    data->userModel.mainLevel = 3;
    data->LevelUpForShot();
    int raised = 0;
    UiLvelUpgrade::PlayLevelUpAnimation.Add(this, [&] { ++raised; });
    const double start = world.time().time;
    gm->SetCurrentState(State::LEVEL_UPGRADE);
    UiLvelUpgrade& popup = *gm->_UiLvelUpgrade;
    Run(1.0f);
    TapScreen();  // too early: the new number is not up yet
    EXPECT_EQ(gm->GetComponent<WaitSkipper>()->skips(), 0);
    Run(0.5f);
    TapScreen();
    EXPECT_EQ(gm->GetComponent<WaitSkipper>()->skips(), 1);
    EXPECT_EQ(raised, 1);  // the new bat unlocks at once
    EXPECT_EQ(popup._NumberText->text(), "4");
    EXPECT_EQ(popup._NumberText->transform()->localScale(), engine::Vector3::one());
    TapScreen();  // a second tap does not cut the unlock short
    ASSERT_TRUE(RunUntil(State::METERTAP, 3.0f));
    UiLvelUpgrade::PlayLevelUpAnimation.Remove(this);
    EXPECT_NEAR(world.time().time - start, 1.55 + UiLvelUpgrade::kUnlockGlimpse, 0.1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(data->userModel.mainLevel, 4);
    EXPECT_EQ(SaveGameSystem::LoadGame("USERMODEL")->mainLevel, 4);
    EXPECT_TRUE(gm->_EventSystem->enabled());
    EXPECT_FALSE(popup.gameObject()->activeSelf());
}

}  // namespace
