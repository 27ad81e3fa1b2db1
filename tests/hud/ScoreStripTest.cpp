// The score strip: the distance bar's target and best-distance marker, and the wallet.
#include <limits>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerPrefKey.h"
#include "game/ui/NumberValueUpdate.h"
#include "tests/hud/HudFixture.h"

namespace {

using hudtest::HudFixture;
using S = GameManager::GamePlayState;

// score() dereferences hud.score, so each test calls Build before using it.
class ScoreStrip : public HudFixture {
  protected:
    ScoreHud& score() { return *hud.score; }
};

TEST_F(ScoreStrip, TheMarkerFadesOnceTheBallPassesSixtyPercentOfTheBest) {
    // Stored before Build, so the strip has a best distance of 120 m from the start.
    engine::PlayerPrefs::SetInt("MAX_DISTANCE", 120);
    Build([](UserModel& m) { m.mainLevel = 3; });
    Enter(S::METERTAP);
    ASSERT_TRUE(score().maxDistanceSlider->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(score().maxDistanceSlider->value(), 120.0f);
    EXPECT_EQ(score().maxDistance->text(), "120m");
    EXPECT_EQ(score().targetDistanceText->text(), "150m");  // level 4, the next one
    EXPECT_EQ(score().targetDistanceLongText->text(), "Reach 150 meters to level up");

    // The threshold is 120 × 0.6 = 72 and the comparison is strict: exactly 72 m leaves the marker
    // solid, and 73 m fades it. The base drops to half alpha while the label stays more readable
    // at 0.8.
    score().BallDistanceUpdate(72);
    EXPECT_FALSE(score().markerFaded());
    EXPECT_FLOAT_EQ(score().sliderDistanceBase->color().a, 1.0f);
    score().BallDistanceUpdate(73);
    EXPECT_TRUE(score().markerFaded());
    EXPECT_FLOAT_EQ(score().sliderDistanceBase->color().a, 0.5f);
    EXPECT_FLOAT_EQ(score().maxDistance->color().a, 0.8f);
    EXPECT_EQ(score().currentDistance->text(), "73m");
    EXPECT_FLOAT_EQ(score().slider->value(), 73.0f);
    score().BallDistanceUpdate(200);
    EXPECT_FLOAT_EQ(score().slider->value(), 150.0f);  // the bar stops at the target

    // The next round brings the marker back.
    Enter(S::METERTAP);
    EXPECT_FALSE(score().markerFaded());
    EXPECT_FLOAT_EQ(score().sliderDistanceBase->color().a, 1.0f);
    EXPECT_FLOAT_EQ(score().slider->value(), 0.0f);
    EXPECT_EQ(score().currentDistance->text(), "0m");
}

TEST_F(ScoreStrip, WithoutABestDistanceTheMarkerIsHidden) {
    Build();
    EXPECT_FALSE(score().maxDistanceSlider->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(score().slider->maxValue(), 50.0f);
    EXPECT_FLOAT_EQ(score().slider->value(), 0.0f);
    // With no best distance, 60 percent of 0 is 0, so the first metre already passes the
    // threshold. The faded state is set even though the marker itself is hidden.
    score().BallDistanceUpdate(1);
    EXPECT_TRUE(score().markerFaded());
}

// No next target at the last level: the strip says so and the bar runs to the best distance.
TEST_F(ScoreStrip, AtTheLastLevelTheStripShowsTheTopLevel) {
    Build([](UserModel& m) { m.mainLevel = 10; });
    // Written after Build, so the strip has to read the best distance again on entering METERTAP
    // for the checks below to hold.
    engine::PlayerPrefs::SetInt("MAX_DISTANCE", 240);
    Enter(S::METERTAP);
    EXPECT_EQ(score().targetDistanceText->text(), "MAX");
    EXPECT_EQ(score().targetDistanceLongText->text(), "Top level reached");
    EXPECT_FLOAT_EQ(score().slider->maxValue(), 240.0f);
    // The marker's value of 240 equals the end of its own range, which puts it at the far end of
    // the bar.
    EXPECT_FLOAT_EQ(score().maxDistanceSlider->normalizedValue(), 1.0f);
    EXPECT_EQ(score().maxDistance->text(), "240m");
}

TEST_F(ScoreStrip, TheWalletShowsDiamondsAtOnceAndCountsCoins) {
    Build();
    EXPECT_EQ(score().scoreText->Text()->text(), "500");
    EXPECT_EQ(score().textDiamond->text(), "25");
    data->AdddimondsnModel(5);
    EXPECT_EQ(score().textDiamond->text(), "30");
    data->AddCoinsInModel(150);
    // No frame has run since the coins were added, yet 15 of the 150 already show. The rest count
    // up over the following frames and reach 500 + 150 = 650 within the second. Diamonds skip this
    // count and jump straight to the new total.
    EXPECT_EQ(score().scoreText->Text()->text(), "515");
    Seconds(1.0f);
    EXPECT_EQ(score().scoreText->Text()->text(), "650");
}

}  // namespace
