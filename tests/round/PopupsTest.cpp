// The result, level-up and onboarding popups in the real start scene.
#include "tests/round/RoundFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/round/LevelunlockContainer.h"
#include "game/ui/UiLvelUpgrade.h"
#include "game/ui/UiResultPopup.h"

namespace {

std::string TextAt(engine::World& world, const char* path) {
    engine::GameObject* go = world.FindByPath(path);
    return go && go->GetComponent<engine::Text>() ? go->GetComponent<engine::Text>()->text() : "<none>";
}

TEST_F(RoundFixture, TheResultPopupPaysOnceAndSavesBeforeItAnimates) {
    Shot(-75.0f, 75.0f);
    UiResultPopup& popup = *gm->_UiResultPopup;
    EXPECT_LT(popup._Parent->transform()->localScale().x, 0.05f);  // bounces in from nothing
    // Replaces the amount the shot earned with a known one, so the labels and the wallet can be
    // checked against 125.
    popup.UpdateCoinText(125);
    EXPECT_EQ(TextAt(world, "Canvas/ResultPopup/Panel/Amount"), "<sprite=0> 125");
    EXPECT_EQ(TextAt(world, "Canvas/ResultPopup/Panel/CollectButton/Amount"), "COLLECT <sprite=0> 125");
    // Nothing pays double: the third label tells the shot's distance and the best one.
    const std::string shot = "Distance " + std::to_string(gm->currDistanceMeter()) + "m, ";
    // Whether the shot set a record is not fixed here, so the expected text follows the same flag
    // as the popup.
    EXPECT_EQ(TextAt(world, "Canvas/ResultPopup/Panel/DoubleAmount"),
              gm->_ShowMaxDistance
                  ? shot + "a new best!"
                  : shot + "best " + std::to_string(Prefs(PlayerPrefKey::MAX_DISTANCE)) + "m");
    // Long enough for the bounce to settle at full size and for the fade to finish.
    Run(0.6f);
    EXPECT_EQ(popup._Parent->transform()->localScale(), engine::Vector3::one());
    EXPECT_FLOAT_EQ(popup.GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);

    const int before = data->userModel.currCoin;
    int walletEvents = 0;
    // The wallet event is raised for coins added as well, in spite of its name. The handler counts
    // into a local, so it is removed right after the click.
    GameDataManager::OnCoinDeducted.Add(this, [&] { ++walletEvents; });
    Click(kResultCollectButtonPath);
    GameDataManager::OnCoinDeducted.Remove(this);
    EXPECT_EQ(data->userModel.currCoin, before + 125);
    EXPECT_EQ(SaveGameSystem::LoadGame("USERMODEL")->currCoin, before + 125);  // saved at the tap
    EXPECT_EQ(walletEvents, 1);
    EXPECT_FALSE(gm->_EventSystem->enabled());
    Click(kResultCollectButtonPath);  // input is off while it collects
    EXPECT_EQ(data->userModel.currCoin, before + 125);
    // The coins are already paid and saved, but the state changes only after the collect animation
    // has played.
    EXPECT_EQ(gm->_CurrentGamePlayState, State::RESULTUI);
    ASSERT_TRUE(RunUntil(State::METERTAP, 2.0f));
    EXPECT_TRUE(gm->_EventSystem->enabled());
    EXPECT_FALSE(popup.gameObject()->activeSelf());
}

TEST_F(RoundFixture, ANothingRewardStillRunsTheWholeCollect) {
    Shot(-75.0f, 75.0f);
    // A reward of zero adds no coins, yet the collect must still finish, or the round would never
    // get back to the meter.
    gm->_UiResultPopup->UpdateCoinText(0);
    EXPECT_EQ(TextAt(world, "Canvas/ResultPopup/Panel/Amount"), "<sprite=0> 0");
    const int before = data->userModel.currCoin;
    Collect();
    EXPECT_EQ(data->userModel.currCoin, before);
    EXPECT_TRUE(RunUntil(State::METERTAP, 2.0f));
}

TEST_F(RoundFixture, ALevelUpShowsTheOldThenTheNewNumberAndHandsBack) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    data->userModel.mainLevel = 3;
    // This already moves mainLevel from 3 to 4, so the popup has to show the number below the
    // current level first.
    data->LevelUpForShot();  // what a shot past level 4's target does before the popup
    int raised = 0;
    UiLvelUpgrade::PlayLevelUpAnimation.Add(this, [&] { ++raised; });
    const double start = world.time().time;
    gm->SetCurrentState(State::LEVEL_UPGRADE);
    UiLvelUpgrade& popup = *gm->_UiLvelUpgrade;
    const char* number = "Canvas/LevelUpPopup/Content/Banner/Number";
    EXPECT_TRUE(popup.gameObject()->activeSelf());
    EXPECT_TRUE(popup.levelPodium->activeSelf());
    EXPECT_FALSE(gm->_EventSystem->enabled());
    EXPECT_EQ(TextAt(world, number), "3");
    EXPECT_TRUE(Sent("Level 4"));
    EXPECT_TRUE(log.Contains("upgraed  Level 3"));
    Run(2.0f);  // the animation's event has swapped the number
    EXPECT_EQ(TextAt(world, number), "4");
    // PlayLevelUpAnimation is raised later than the number swap: not yet at 2 s, and once by 4 s.
    EXPECT_EQ(raised, 0);
    Run(2.0f);
    EXPECT_EQ(raised, 1);
    Run(1.0f);
    // Set only now, well after the popup has opened, so what clears it to -1 must happen on the
    // way back to the meter.
    data->levelUnlockToShow = 3;  // as if bat 3's unlock had never played
    ASSERT_TRUE(RunUntil(State::METERTAP, 10.0f));
    EXPECT_EQ(data->levelUnlockToShow, -1);  // the hand-over shows it unlocked all the same
    EXPECT_EQ(
        TextAt(world,
               "Canvas/HudScreen/BatSelectionPanel/Lists/BatList/Viewport/Grid/Item3/NormalPanel/LevelText"),
        "Equipped");
    UiLvelUpgrade::PlayLevelUpAnimation.Remove(this);
    // 0.7 s to the event, then 0.1 + 0.5 + 1 + 1.5 + 5 s.
    EXPECT_NEAR(world.time().time - start, 0.7 + 8.1, 0.05);
    EXPECT_TRUE(gm->_EventSystem->enabled());
    EXPECT_FALSE(popup.gameObject()->activeSelf());
    EXPECT_FALSE(popup.levelPodium->activeSelf());
    EXPECT_EQ(Prefs(PlayerPrefKey::ONBOARDING), 1);  // the first check at level 3 arms the reward
}

TEST_F(RoundFixture, AShotPastTheTargetEquipsTheNextBatAndLevelsUp) {
    Shot(-75.0f, 75.0f);
    // Lowered to 1 m after the shot has landed, so the target must be compared after this point
    // and not when the ball stops.
    data->gameDataScriptable->_LevelDistanceContainer[1]._distance = 1.0f;
    Collect();
    ASSERT_TRUE(RunUntil(State::LEVEL_UPGRADE, 3.0f));
    // Levelling up moves the ball along with the bat, both to item 1.
    EXPECT_EQ(data->userModel.currSelectedWeapon, 1);
    EXPECT_EQ(data->userModel.currSelectedBallWeapon, 1);
}

TEST_F(RoundFixture, TheOnboardingClaimGivesAvatarOneAndStartsTheNextRound) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    data->userModel.mainLevel = 2;
    // In this pref 1 means the reward is waiting to be claimed and 2 that it has been claimed.
    gm->SetPrefs(PlayerPrefKey::ONBOARDING, 1);
    gm->_ShowMaxDistance = true;
    ASSERT_TRUE(gm->CheckForOnBoarding());
    world.Tick(kFrame);
    const auto* icon = world.FindByPath("Canvas/OnboardingPopup/Panel/Icon")->GetComponent<engine::Image>();
    // The popup shows the character picture of item 1, the avatar that the claim gives.
    EXPECT_EQ(icon->sprite(), gm->_LevelunlockContainerList[1].uiCharacterImageIcon);
    Click(kOnboardingClaimButtonPath);
    // The claim is stored at once, but the state stays ONBOARDING while the podium is shown. The
    // panel closes straight away; the popup object itself is inactive by the time the next meter
    // starts.
    EXPECT_EQ(gm->_CurrentGamePlayState, State::ONBOARDING);
    EXPECT_EQ(Prefs(PlayerPrefKey::ONBOARDING), 2);
    EXPECT_EQ(data->userModel.currSelectedAvatar, 1);
    // Read from the saved game: the new avatar is added after avatar 0, which stays owned.
    EXPECT_EQ(SaveGameSystem::LoadGame("USERMODEL")->purchaseAvatarId, (std::vector<int32_t>{0, 1}));
    EXPECT_FALSE(world.FindByPath("Canvas/OnboardingPopup/Panel")->activeSelf());
    EXPECT_TRUE(gm->_UiLvelUpgrade->levelPodium->activeSelf());
    ASSERT_TRUE(RunUntil(State::METERTAP, 6.0f));
    EXPECT_FALSE(gm->UiOnBoardPopup->activeSelf());
    EXPECT_FALSE(gm->_UiLvelUpgrade->levelPodium->activeSelf());
}

}  // namespace
