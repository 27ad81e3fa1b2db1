// The coin counter: four-digit padding, and counting to a new value in ten steps 0.08 s apart.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/NumberValueUpdate.h"

namespace {

// Puts the label and the counter on one object; the tests drive the counter and judge it only by
// the label's text.
class CounterFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        world.MakeCurrent();
        engine::GameObject* go = world.CreateGameObject<engine::RectTransform>("CoinText");
        label = go->AddComponent<engine::Text>();
        counter = go->AddComponent<NumberValueUpdate>();
    }
    // The label after each frame of 1/100 s, whenever it changed, with the time it changed.
    struct Shown {
        std::string text;
        double at;
    };
    std::vector<Shown> Run(double seconds) {
        // The first entry is the text before any frame runs, so a label that never changes gives a
        // list of one, and a step shown directly by the call is entry 0 at time 0.
        std::vector<Shown> seen{{label->text(), 0.0}};
        const double start = world.time().time;
        while (world.time().time - start < seconds) {
            world.Tick(0.01f);
            if (label->text() != seen.back().text) seen.push_back({label->text(), world.time().time - start});
        }
        return seen;
    }

    engine::World world;
    engine::Text* label = nullptr;
    NumberValueUpdate* counter = nullptr;
};

TEST_F(CounterFixture, SmallNumbersArePaddedToFourDigits) {
    const struct {
        bool fourDigits;
        int number;
        const char* shown;
    } cases[] = {{true, 7, "0007"}, {true, 42, "0042"}, {true, 512, "0512"},  {true, 1234, "1234"},
                 {true, 0, "0000"}, {false, 7, "7"},    {false, 1234, "1234"}};
    for (const auto& c : cases) {
        counter->isFourDigitFormat = c.fourDigits;
        counter->SetValue(c.number);
        EXPECT_EQ(label->text(), c.shown) << c.number;
    }
    counter->prefixString = "x";
    counter->isFourDigitFormat = true;
    counter->SetValue(42);
    EXPECT_EQ(label->text(), "x0042");
}

// The refused -3 must leave both the label and the starting point of the next count at 12.
TEST_F(CounterFixture, ANegativeNumberChangesNothing) {
    counter->SetValue(12);
    counter->SetValue(-3);
    EXPECT_EQ(label->text(), "0012");
    counter->UpdateText(20);  // counts from 12, the value shown last
    Run(1.0);
    EXPECT_EQ(label->text(), "0020");
}

TEST_F(CounterFixture, ARiseCountsInTenStepsEightHundredthsApart) {
    counter->SetValue(500);
    counter->UpdateText(650);
    const auto seen = Run(2.0);
    ASSERT_EQ(seen.size(), 10u);  // the first step shows at once
    // A step is a tenth of the difference: (650 - 500) / 10 = 15, so the entries run 515, 530 and
    // so on up to 650 at index 9.
    EXPECT_EQ(seen[0].text, "0515");
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].text, "0" + std::to_string(515 + 15 * static_cast<int>(i))) << i;
        // Changes are only seen at frame ends, so a step may appear up to one 0.01 s frame late;
        // the tolerance is just above that.
        EXPECT_NEAR(seen[i].at, 0.08 * static_cast<double>(i), 0.011) << i;
    }
    EXPECT_EQ(label->text(), "0650");
}

// A tenth of 5 is less than one whole number, so there is no step to count by and the target
// appears without waiting for a frame.
TEST_F(CounterFixture, ADifferenceBelowTenShowsAtOnce) {
    counter->SetValue(500);
    counter->UpdateText(505);
    EXPECT_EQ(label->text(), "0505");
    EXPECT_EQ(Run(1.0).size(), 1u);
}

TEST_F(CounterFixture, AnUnevenDifferenceOvershootsByPartOfAStepForOneInterval) {
    counter->SetValue(0);
    counter->UpdateText(25);  // steps of 2: 2, 4, ... 24, 26, then 25
    const auto seen = Run(2.0);
    // Guards the index below, which reads the entry before the last.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[seen.size() - 2].text, "0026");
    EXPECT_EQ(seen.back().text, "0025");
}

TEST_F(CounterFixture, AFallCountsDown) {
    counter->SetValue(900);
    counter->UpdateText(400);
    EXPECT_EQ(label->text(), "0850");
    Run(2.0);
    EXPECT_EQ(label->text(), "0400");
}

}  // namespace

TEST_F(CounterFixture, CountingToAFullWalletEndsOnItWithoutPassingTheLimit) {
    constexpr int32_t full = std::numeric_limits<int32_t>::max();
    // Uneven differences near the limit: from full - 25 the step is 2, so a 13th step would land
    // on full + 1. From 0 the step is 214748364, and ten of them stop 7 short of full, so an
    // eleventh would pass it.
    const struct { int32_t from, to; } cases[] = {{full - 25, full}, {0, full}, {full, 0}};
    for (const auto& c : cases) {
        counter->isFourDigitFormat = false;
        counter->SetValue(c.from);
        // The longest count here is the one over 25: 13 steps and the final value, 0.08 s apart,
        // take about 1.04 s, within the 1.5 s run.
        counter->UpdateText(c.to);
        for (const Shown& s : Run(1.5)) EXPECT_LE(std::stoll(s.text), full) << c.from << " to " << c.to;
        EXPECT_EQ(label->text(), std::to_string(c.to)) << c.from << " to " << c.to;
    }
}
