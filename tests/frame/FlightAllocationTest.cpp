// The real start scene asks the heap for nothing in a frame at rest or in flight, once its first
// flight has grown lists and pools to their size. Every allocation in the test's process is counted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/data/DesignData.h"
#include "content/scenes/StartScene.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/persist/PlayerPrefs.h"
#include "engine/persist/SaveWriter.h"
#include "engine/scene/World.h"
#include "game/ball/Booster.h"
#include "game/round/GameManager.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDir.h"

namespace {

using State = GameManager::GamePlayState;
constexpr float kFrame = 1.0f / 60.0f;

// A log file takes lines without allocating; a capture would copy each one.
class DroppingSink : public engine::LogSink {
  public:
    void Write(engine::LogLevel, std::string_view) override {}
};

// A seed, and whether its measured flight lays a booster on a bounce (which the test then checks,
// so it keeps covering that path). Seeds 2 and 4 have more colliders live at once than the first
// flight had; 10 and 12 play animator states with more curves than it did.
struct FlightCase {
    unsigned seed;
    bool laysBooster;
};

class FlightAllocations : public ::testing::TestWithParam<FlightCase> {
  protected:
    void SetUp() override {
        engine::Log::ClearSinks();
        engine::Log::AddSink(std::make_shared<DroppingSink>());
        engine::Random::InitState(GetParam().seed);
        engine::Analytics::SetClient(std::make_shared<engine::RecordingAnalyticsClient>());
        std::string error;
        auto design = LoadDesignData(SIXER_SOURCE_CONTENT_DIR, error);
        ASSERT_TRUE(design) << error;
        ASSERT_TRUE(BuildStartScene(world, design, error)) << error;
        gm = GameManager::SharedInstance();
        ASSERT_TRUE(gm);
    }
    void TearDown() override {
        engine::SaveWriter::Shared().Drain();
        engine::Analytics::SetClient(nullptr);
    }

    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) world.Tick(kFrame);
    }
    bool RunUntil(State s, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60.0f) && gm->_CurrentGamePlayState != s; ++i)
            world.Tick(kFrame);
        return gm->_CurrentGamePlayState == s;
    }
    // A perfect tap's shot, up to its hit.
    void StartShot() {
        gm->SetCurrentState(State::METERTAP);
        Run(1.2f);
        gm->SetCurrentState(State::BallCOME);
        ASSERT_TRUE(RunUntil(State::BALLHIT, 10.0f));
    }
    // The allocations of each frame while `keep` holds before and after it.
    template <typename Keep>
    std::vector<long> Count(int limit, Keep keep) {
        std::vector<long> counts;
        counts.reserve(static_cast<size_t>(limit));
        while (static_cast<int>(counts.size()) < limit && keep()) {
            const test_support::AllocationCounter counter;
            world.Tick(kFrame);
            const long made = counter.count();
            if (!keep()) break;
            counts.push_back(made);
        }
        return counts;
    }
    static std::string Allocating(const std::vector<long>& counts) {
        std::string text;
        for (size_t i = 0; i < counts.size(); ++i)
            if (counts[i] != 0) text += " frame " + std::to_string(i) + ": " + std::to_string(counts[i]);
        return text;
    }

    engine::ScopedLogCapture savedSinks;  // puts the log's sinks back afterwards
    DataDirectory data;
    engine::World world;
    GameManager* gm = nullptr;
};

}  // namespace

TEST_P(FlightAllocations, FramesAtRestAndInFlightAskTheHeapForNothing) {
    // Start-up: the first meter, the analytics client made after its delay.
    ASSERT_TRUE(RunUntil(State::METERTAP, 10.0f));
    Run(4.0f);
    const auto atMeter = [&] { return gm->_CurrentGamePlayState == State::METERTAP; };
    const std::vector<long> rest = Count(180, atMeter);
    EXPECT_EQ(rest.size(), 180u);
    EXPECT_EQ(Allocating(rest), "") << "at rest after the start";

    // The first flight grows what flights use to its size.
    StartShot();
    ASSERT_TRUE(RunUntil(State::RESULTUI, 30.0f));
    Run(1.0f);

    // In flight: from the frame after the hit until the distance display, with the frame that ends
    // the flight and schedules that display by name (the first flight's call left its record free).
    StartShot();
    const auto flying = [&] { return gm->_CurrentGamePlayState == State::BALLHIT; };
    const size_t boostersAtTheHit = world.FindObjectsOfType<Booster>().size();
    const std::vector<long> flight = Count(30 * 60, flying);
    if (GetParam().laysBooster) {
        EXPECT_GT(world.FindObjectsOfType<Booster>().size(), boostersAtTheHit) << "no booster laid in flight";
    }
    EXPECT_GT(flight.size(), 120u);
    EXPECT_EQ(gm->_CurrentGamePlayState, State::BALLDISTANCEUI)
        << "the flight did not end in the counted frames";
    EXPECT_EQ(Allocating(flight), "") << "in flight";

    // At rest again from the first frame of the next meter (which removes the flight's boosters).
    ASSERT_TRUE(RunUntil(State::RESULTUI, 30.0f));
    Run(1.0f);
    gm->SetCurrentState(State::METERTAP);
    const std::vector<long> again = Count(180, atMeter);
    EXPECT_EQ(again.size(), 180u);
    EXPECT_EQ(Allocating(again), "") << "at rest after a flight";
}

INSTANTIATE_TEST_SUITE_P(Seeds, FlightAllocations,
                         ::testing::Values(FlightCase{2, false}, FlightCase{3, true}, FlightCase{4, false},
                                           FlightCase{10, false}, FlightCase{12, false}),
                         [](const ::testing::TestParamInfo<FlightCase>& c) {
                             return "seed" + std::to_string(c.param.seed);
                         });
