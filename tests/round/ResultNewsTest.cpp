// The result popup tells a new best and a level-up earned, and the collected coins fly into the
// counter, which counts in full light.
#include "tests/round/RoundFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/CoinFlight.h"
#include "game/ui/NumberValueUpdate.h"
#include "game/ui/ScoreHud.h"
#include "game/ui/UiResultPopup.h"

namespace {

TEST_F(RoundFixture, TheResultTellsANewBestAndALevelUpEarnedAndTheCoinsFlyIntoTheCounter) {
    data->gameDataScriptable->_LevelDistanceContainer[1]._distance = 1.0f;
    Shot(-75.0f, 75.0f);  // a new player's first shot is a record, and past 1 m
    UiResultPopup& popup = *gm->_UiResultPopup;
    EXPECT_EQ(popup._Text_Title->text(), "NEW BEST!");
    EXPECT_TRUE(popup._LevelUpEarned->activeSelf());
    Run(0.6f);
    const float dim = popup._Backdrop->color().a;
    EXPECT_GT(dim, 0.3f);
    Click(kResultCollectButtonPath);
    Run(0.4f);
    EXPECT_EQ(popup._Backdrop->color().a, 0.0f);  // lit while it counts
    auto* flight = world.FindObjectOfType<CoinFlight>();
    ASSERT_TRUE(flight);
    const ScoreHud* hud = world.FindObjectOfType<ScoreHud>();
    const engine::Vector2 counter = engine::GetRectTransform(hud->scoreText->gameObject())->screenCenter();
    {
        // A coin where the flights end sits on the counter.
        engine::RectTransform& probe = *flight->coins.back().rect;
        const engine::Vector2 was = probe.anchoredPosition();
        probe.SetAnchoredPosition(flight->target());
        world.GetService<engine::UISystem>().UpdateCanvases();
        EXPECT_NEAR(probe.screenCenter().x, counter.x, 1.0f);
        EXPECT_NEAR(probe.screenCenter().y, counter.y, 1.0f);
        probe.SetAnchoredPosition(was);
    }
    Run(1.05f);  // every coin has landed before the hand-back
    for (const CoinFlight::Coin& c : flight->coins) EXPECT_FALSE(c.rect->gameObject()->activeSelf());
    ASSERT_TRUE(RunUntil(State::LEVEL_UPGRADE, 2.0f));
    EXPECT_EQ(engine::GetRectTransform(hud->scoreText->gameObject())->localScale(), engine::Vector3::one());
}

TEST_F(RoundFixture, AnOrdinaryResultIsWellPlayedWithNoLevelUpLine) {
    gm->SetPrefs(PlayerPrefKey::MAX_DISTANCE, 5000);
    data->gameDataScriptable->_LevelDistanceContainer[1]._distance = 5000.0f;
    Shot(-75.0f, 75.0f);
    EXPECT_EQ(gm->_UiResultPopup->_Text_Title->text(), "WELL PLAYED!");
    EXPECT_FALSE(gm->_UiResultPopup->_LevelUpEarned->activeSelf());
    Collect();
    ASSERT_TRUE(RunUntil(State::METERTAP, 2.0f));
    // The next popup opens dimmed again.
    Shot(-75.0f, 75.0f);
    Run(0.3f);
    EXPECT_GT(gm->_UiResultPopup->_Backdrop->color().a, 0.3f);
}

}  // namespace
