/*
 * Builds the ball's UI on a canvas and plays its animations in real frame steps, checking scale
 * and active state at chosen moments. The milestone label needs just to be activated, while the
 * distance marker stays at zero scale until a trigger picks its animation.
 */
#include <gtest/gtest.h>

#include "content/ball/BallUi.h"
#include "engine/animation/Animator.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/DistanceMarker.h"

namespace {

class BallUiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::World::BuildScope scope(world);
        engine::GameObject* canvasObject = world.CreateGameObject<engine::RectTransform>("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        canvas = static_cast<engine::RectTransform*>(canvasObject->transform());
        canvas->SetSizeDelta({1080, 1920});
        ui = BuildBallUi(world, *canvas);
    }
    void Run(float seconds) {
        // The frame count is cut to a whole number: 0.18 s gives 10.8, so 10 frames are run.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) world.Tick(1.0f / 60.0f);
    }
    engine::World world;
    engine::RectTransform* canvas = nullptr;
    BallUi ui;
};

}  // namespace

TEST_F(BallUiTest, MilestoneLabelPopsInAndSwitchesItselfOff) {
    // The text sits inside the label, and it is the parent that is switched on and scaled.
    engine::GameObject* label = ui.milestoneText->transform()->parent()->gameObject();
    EXPECT_FALSE(label->activeSelf());
    label->SetActive(true);
    // Ten frames in, the pop is past full size. After 30 more it has settled at 1, and 72 frames
    // later the label has turned itself off.
    Run(0.18f);
    EXPECT_GT(label->transform()->localScale().x, 1.1f);
    Run(0.5f);
    EXPECT_TRUE(label->activeSelf());
    EXPECT_NEAR(label->transform()->localScale().x, 1.0f, 1e-3f);
    Run(1.2f);
    EXPECT_FALSE(label->activeSelf());
}

TEST_F(BallUiTest, DistanceMarkerPlaysOneOfItsTwoAnimations) {
    struct Case {
        const char* trigger;
        const char* state;
        bool badge;
    };
    for (const Case c :
         {Case{"distanceMarker", "Show", false}, Case{"distanceMarkerHighScore", "ShowHighScore", true}}) {
        SCOPED_TRACE(c.trigger);
        engine::GameObject* marker = ui.distanceMarker->gameObject();
        marker->SetActive(true);
        Run(0.1f);
        EXPECT_EQ(marker->transform()->localScale().x, 0.0f);  // hidden until told
        ui.distanceMarker->_animator->SetTrigger(c.trigger);
        Run(1.0f);
        EXPECT_TRUE(ui.distanceMarker->_animator->GetCurrentAnimatorStateInfo().IsName(c.state));
        EXPECT_GT(marker->transform()->localScale().x, 0.9f);
        EXPECT_EQ(marker->transform()->Find("Badge")->gameObject()->activeSelf(), c.badge);
        // Switching the marker off returns it to its hidden start; the second case checks for zero
        // scale again once it is reactivated.
        marker->SetActive(false);
    }
}
