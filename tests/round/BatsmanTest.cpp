// The batsman in the start scene: equipping, random items, the selection-screen idle, distances.
#include "tests/round/RoundFixture.h"

#include "engine/animation/Animator.h"
#include "game/ball/BallScript.h"
#include "game/data/SlotType.h"
#include "game/round/LevelunlockContainer.h"
#include "game/round/PlayerScript.h"

namespace {

// Counts the bats whose model is active, so that a test can tell one shown bat from none or
// several. The tests first run the start scene to METERTAP, then drive the batsman through
// InitWeapon, a repeated METERTAP or the selection-screen calls. They read the outcome back from
// the user model, the animator, the analytics events and the stored prefs.
int ActiveBats(const GameManager& gm) {
    int n = 0;
    for (const LevelunlockContainer& item : gm._LevelunlockContainerList) n += item._3Model->activeSelf();
    return n;
}

TEST_F(RoundFixture, EquippingShowsOneBatAndAnIndexOutsideTheListShowsNone) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    ASSERT_EQ(gm->_LevelunlockContainerList.size(), 10u);
    EXPECT_TRUE(gm->_LevelunlockContainerList[0]._3Model->activeSelf());
    EXPECT_EQ(ActiveBats(*gm), 1);
    std::vector<std::pair<int, SlotType>> raised;
    // The handler writes to a local vector, so it has to be removed before the test returns.
    PlayerScript::ChangePlayerProps.Add(this, [&](int32_t i, SlotType s) { raised.push_back({i, s}); });
    Run(3.1f);  // analytics sends the bat's name only once its client is up
    gm->_PlayerScript->InitWeapon(4);
    EXPECT_TRUE(gm->_LevelunlockContainerList[4]._3Model->activeSelf());
    EXPECT_EQ(ActiveBats(*gm), 1);
    EXPECT_TRUE(Sent("MostSelectedBatID Fish"));
    const size_t events = analytics->events.size();
    // With ten items, 10 is the first index past the end. No bat is shown, no analytics event is
    // sent and ChangePlayerProps is not raised, yet the user model still stores the 10.
    gm->_PlayerScript->InitWeapon(10);
    EXPECT_EQ(ActiveBats(*gm), 0);
    EXPECT_EQ(analytics->events.size(), events);
    PlayerScript::ChangePlayerProps.Remove(this);
    EXPECT_EQ(raised, (std::vector<std::pair<int, SlotType>>{{4, SlotType::BAT}}));
    EXPECT_EQ(data->userModel.currSelectedWeapon, 10);
}

TEST_F(RoundFixture, RandomItemsAtLevelOneAreAlwaysTheFirst) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    data->userModel.randomSlectedProps = {SlotType::BAT, SlotType::BALL, SlotType::PLAYER};
    data->userModel.currSelectedWeapon = 3;
    for (int i = 0; i < 5; ++i) {
        // Entering METERTAP again draws new items for the slots listed above. Five rounds make it
        // unlikely that a wider draw would pass by landing on 0 each time.
        gm->SetCurrentState(State::METERTAP);
        EXPECT_EQ(data->userModel.currSelectedWeapon, 0);
        EXPECT_EQ(data->userModel.currSelectedBallWeapon, 0);
        EXPECT_EQ(data->userModel.currSelectedAvatar, 0);
    }
}

TEST_F(RoundFixture, TheSelectionScreenShowsTheStoredBatsIdle) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    data->userModel.currSelectedWeapon = 2;
    PlayerScript& player = *gm->_PlayerScript;
    player.OnCharacterSlectionEnter();
    world.Tick(kFrame);
    EXPECT_TRUE(player.mAnim->GetCurrentAnimatorStateInfo().IsName("PlayerIdle"));
    // The state keeps its name while its clip is replaced by the stored bat's own, here that of
    // item 2.
    EXPECT_EQ(player.mAnim->ClipOfState("PlayerIdle"), gm->_LevelunlockContainerList[2]._WeponIdleClip);
    player.OnCharacterSlectionExit();
    world.Tick(kFrame);
    // Leaving the screen blends into the idle, so one frame later that state is still the next one
    // and not yet the current one.
    EXPECT_TRUE(player.mAnim->GetNextAnimatorStateInfo().IsName("POC_Cricket_Idle"));
    EXPECT_FALSE(player.characterSelectionOpen());
}

TEST_F(RoundFixture, DistancesAreWholeMetresTowardsZero) {
    ASSERT_TRUE(RunUntil(State::METERTAP, 5.0f));
    const float crease = gm->_PlayerScript->transform()->position().z;
    // Only the way down the pitch counts: 12.9 m along z is cut to 12. With the 3 m sideways
    // included it would be about 13.2 and read 13.
    gm->_ballScript->transform()->SetPosition({3.0f, -13.0f, crease + 12.9f});
    gm->SetCurrentState(State::BALLDISTANCEUI);
    EXPECT_EQ(gm->currDistanceMeter(), 12);
    EXPECT_EQ(Prefs(PlayerPrefKey::MAX_DISTANCE), 12);
}

}  // namespace
