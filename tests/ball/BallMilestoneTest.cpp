/*
 * Drives BallScript through a list of whole-metre distances and checks which milestone labels it
 * brings up, and in what order. The fixture wires a label with a text child to the ball, and Fly
 * passes one distance per call while watching the ball's milestone counter. The ball keeps its
 * place in the milestone list between calls, so a test that needs a fresh round raises METERTAP
 * first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ball/BallScript.h"

namespace {

class MilestoneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::World::BuildScope scope(world);
        ball = world.CreateGameObject("Ball")->AddComponent<BallScript>();
        label = world.CreateGameObject<engine::RectTransform>("DistanceMilestone");
        text = world.CreateGameObject<engine::RectTransform>("Text", label->transform())
                   ->AddComponent<engine::Text>();
        ball->distanceMtrText = text;
        label->SetActive(false);
    }
    // Feeds the distances one frame each; returns the labels shown, in order.
    std::vector<int> Fly(const std::vector<int>& distances) {
        std::vector<int> shown;
        for (int d : distances) {
            const int before = ball->shownMilestones();
            ball->BallDistanceUpdate(d);
            // The counter is compared instead of the label's active flag, because the label stays
            // active after a milestone and would hide the next one.
            if (ball->shownMilestones() != before) shown.push_back(ball->lastMilestone());
        }
        return shown;
    }
    static std::vector<int> Range(int from, int to, int step = 1) {
        std::vector<int> out;
        for (int d = from; d <= to; d += step) out.push_back(d);
        return out;
    }
    engine::World world;
    BallScript* ball = nullptr;
    engine::GameObject* label = nullptr;
    engine::Text* text = nullptr;
};

}  // namespace

TEST_F(MilestoneTest, EveryMilestoneShowsOnceThenEveryFiveHundredMetres) {
    EXPECT_EQ(Fly(Range(0, 3600)),
              (std::vector<int>{100, 250, 500, 750, 1000, 1250, 1500, 2000, 2500, 3000, 3500}));
    EXPECT_TRUE(label->activeSelf());
    EXPECT_EQ(text->text(), "3500m");
}

TEST_F(MilestoneTest, WindowIsOpenFiveMetresEachSide) {
    struct Case {
        std::vector<int> distances;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {{0, 95}, {}},  // never past 95
        {{0, 96}, {100}},
        {{104}, {100}},
        {{105}, {}},                               // out of the window
        {{1496, 1997}, {1500, 2000}},              // 2000 seen at 1997, 2500 next
        {{1496, 1995, 2000, 2004}, {1500, 2000}},  // whole metres jump 1995 -> 2000
        {{90, 110, 250, 500}, {}},                 // a skipped window stops the labels for the round
    };
    for (const Case& c : cases) {
        // METERTAP puts currentIndex and nextDistance back to 0, so one case's progress does not
        // leak into the next.
        ball->OnGamePlayEvent(GameManager::GamePlayState::METERTAP);
        // Walk to just before the first distance without meeting a window.
        if (c.distances.front() >= 1496) {
            // Index 6 is 1500 in the order 100, 250, 500, 750, 1000, 1250, 1500. Both fields are
            // set together so that they name the same milestone.
            ball->currentIndex = 6;
            ball->nextDistance = 1500;
        }
        EXPECT_EQ(Fly(c.distances), c.shown) << c.distances.front();
    }
}

TEST_F(MilestoneTest, NewRoundStartsTheMilestonesAgain) {
    Fly(Range(0, 600));
    ball->OnGamePlayEvent(GameManager::GamePlayState::BALLHIT);
    // By 600 m the labels 100, 250 and 500 have been shown, which leaves the index at 3. BALLHIT
    // keeps that progress; the reset belongs to METERTAP.
    EXPECT_EQ(ball->currentIndex, 3);
    ball->OnGamePlayEvent(GameManager::GamePlayState::METERTAP);
    EXPECT_EQ(ball->currentIndex, 0);
    EXPECT_EQ(ball->nextDistance, 0);
    EXPECT_EQ(Fly(Range(0, 300)), (std::vector<int>{100, 250}));
}
