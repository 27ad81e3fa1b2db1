// A whole headless round, from the tap to the result popup, simulated as fast as the machine goes.
// realtime_x is simulated seconds per CPU second (the baseline, real time, is 1), sim_fps the
// simulated frames per CPU second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "content/data/DesignData.h"
#include "content/scenes/StartScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "game/round/GameManager.h"

namespace {

class NullSink : public engine::LogSink {
  public:
    void Write(engine::LogLevel, std::string_view) override {}
};

constexpr float kFrame = 1.0f / 60.0f;
using State = GameManager::GamePlayState;

// Tests the state before each tick, so a state already reached costs no frame, and once more after
// the loop to catch one reached by the last tick. The shared GameManager must exist, so the scene
// has to be built first.
bool RunUntil(engine::World& world, State state, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (GameManager::SharedInstance()->_CurrentGamePlayState == state) return true;
        world.Tick(kFrame);
    }
    return GameManager::SharedInstance()->_CurrentGamePlayState == state;
}

void BM_RoundFromTapToResult(benchmark::State& st) {
    engine::Log::ClearSinks();
    engine::Log::AddSink(std::make_shared<NullSink>());
    std::string error;
    const std::shared_ptr<GameDataScriptable> design = LoadDesignData(app::DefaultContentDir(), error);
    if (!design) {
        st.SkipWithError(error.c_str());
        return;
    }
    long frames = 0;
    for (auto _ : st) {
        st.PauseTiming();
        // Reseeded for each round, so all rounds start from the same random state.
        engine::Random::InitState(1);
        auto world = std::make_unique<engine::World>();
        // Each round gets its own copy of the design object, so the file is read only once. The
        // scene must build before RunUntil is tried; 600 frames allow 10 simulated seconds.
        if (!BuildStartScene(*world, std::make_shared<GameDataScriptable>(*design), error) ||
            !RunUntil(*world, State::METERTAP, 600)) {
            st.SkipWithError("the round did not reach the meter");
            break;
        }
        // 70 frames are about 1.17 simulated seconds.
        for (int i = 0; i < 70; ++i) world->Tick(kFrame);  // past the tap's arming delay
        const long before = world->time().frameCount;
        st.ResumeTiming();

        engine::InputState& input = world->input();
        const engine::Vector2 centre(input.screenWidth() * 0.5f, input.screenHeight() * 0.5f);
        // Press and release are queued on either side of a tick, so they arrive in different
        // frames. The release is taken up by the first tick inside RunUntil.
        input.QueuePointerDown(centre, true);
        world->Tick(kFrame);
        input.QueuePointerUp(centre);
        // The limit is 7200 frames, or 120 simulated seconds.
        if (!RunUntil(*world, State::RESULTUI, 60 * 120)) {
            st.SkipWithError("the round did not reach the result");
            break;
        }
        frames += world->time().frameCount - before;

        st.PauseTiming();
        // The world is torn down while the clock is paused, so its destruction is not timed.
        world.reset();
        st.ResumeTiming();
    }
    st.counters["frames_per_round"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    // For example, 1200 frames in 0.01 CPU seconds give a sim_fps of 120000 and a realtime_x of
    // 2000.
    st.counters["sim_fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    st.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
    engine::Log::ClearSinks();
}

}  // namespace

BENCHMARK(BM_RoundFromTapToResult)->Unit(benchmark::kMillisecond);
