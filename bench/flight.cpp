// One frame of a shot in flight in the real start and level scenes: the ball flying, bouncing and
// rolling over the streamed ground with its pickups, the camera following, the round watching for
// rest; and one frame at rest, the meter sweeping between shots. Each reports the median frame (CPU
// time of the thread) and the heap allocations per frame: operator new and Bullet's own, counted
// over the measured frames only (a flight's hit frame and the frame it ends in are not measured).
// Measuring starts once the start-up is over (the first meter, the analytics client made after its
// delay) and, for flights, after a first flight: what only the first seconds and the first flight of
// a run do (lists and pools growing to their size) is counted apart, as warmup_allocs.
// Log lines go to a sink that drops them, as a log file takes them without allocating.
// With SIXER_ALLOC_TRACE set, every allocation on the game's thread prints its stack to standard
// error, and every frame ends with "-- frame counted" or "-- frame not counted".
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "content/data/DesignData.h"
#include "content/scenes/StartScene.h"
#include "engine/core/Log.h"
#include "engine/persist/SaveWriter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/scene/World.h"
#include "game/round/GameManager.h"
#include "tests/support/AllocationCounter.h"

namespace {

using State = GameManager::GamePlayState;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool g_trace = false;  // SIXER_ALLOC_TRACE is set

class DroppingSink : public engine::LogSink {
  public:
    void Write(engine::LogLevel, std::string_view) override {}
};

// Sends the log to a DroppingSink while it lives.
class LogTo {
  public:
    LogTo() {
        engine::Log::ClearSinks();
        engine::Log::AddSink(sink_);
    }
    ~LogTo() { engine::Log::ClearSinks(); }

  private:
    std::shared_ptr<DroppingSink> sink_ = std::make_shared<DroppingSink>();
};

class Flight {
  public:
    Flight() {
        char dir[] = "/tmp/sixer-bench-flight-XXXXXX";
        if (!mkdtemp(dir)) std::abort();
        dataDir_ = dir;
        engine::Application::SetPersistentDataPath(dataDir_);
        std::string error;
        auto design = LoadDesignData(app::DefaultContentDir(), error);
        if (!design || !BuildStartScene(world_, std::move(design), error)) {
            engine::Debug::LogError("bench_flight: " + error);
            std::abort();
        }
        gm_ = GameManager::SharedInstance();
        RunUntil(State::METERTAP, 10.0f);
        engine::PhysicsWorld::SetBulletHeap(&test_support::CountedMalloc);
    }
    ~Flight() {
        // The save writer may still be writing into the folder.
        engine::SaveWriter::Shared().Drain();
        std::filesystem::remove_all(dataDir_);
    }

    // From the meter to the hit: a perfect tap, then the bowling. A flight that just ended is
    // played to its result first, so the result does not come in the middle of the next shot.
    void StartShot() {
        if (gm_->_CurrentGamePlayState == State::BALLDISTANCEUI) RunUntil(State::RESULTUI, 30.0f);
        if (gm_->_CurrentGamePlayState != State::METERTAP) gm_->SetCurrentState(State::METERTAP);
        Run(1.2f);
        gm_->SetCurrentState(State::BallCOME);
        RunUntil(State::BALLHIT, 10.0f);
    }
    State state() const { return gm_->_CurrentGamePlayState; }
    void Frame() { world_.Tick(1.0f / 60.0f); }
    // The seconds after the first meter in which the analytics client is made.
    void SettleAfterStart() { Run(4.0f); }
    // One whole flight, to its result.
    void FirstFlight() {
        StartShot();
        RunUntil(State::RESULTUI, 30.0f);
    }

  private:
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) Frame();
    }
    void RunUntil(State state, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60.0f) && gm_->_CurrentGamePlayState != state; ++i)
            Frame();
    }

    std::string dataDir_;
    engine::World world_;
    GameManager* gm_ = nullptr;
};

// Frame times and allocations of the frames that stay in one state.
class FrameStats {
  public:
    FrameStats() { seconds_.reserve(1 << 20); }

    // Runs one frame; counts it when the game is in `state` before and after it.
    void Measure(Flight& game, State state) {
        const test_support::AllocationCounter counter;
        const double start = ThreadSeconds();
        {
            const test_support::AllocationTrace trace(g_trace);
            game.Frame();
        }
        const double seconds = ThreadSeconds() - start;
        const long made = counter.count();
        if (g_trace) {
            const char* end = game.state() == state ? "-- frame counted\n" : "-- frame not counted\n";
            (void)!write(2, end, std::strlen(end));
        }
        if (game.state() != state) return;
        if (seconds_.size() < seconds_.capacity()) seconds_.push_back(seconds);
        allocations_ += made;
        allocatingFrames_ += made > 0;
        ++frames_;
    }

    void Report(benchmark::State& state) {
        if (frames_ == 0) return;
        std::sort(seconds_.begin(), seconds_.end());
        state.counters["median_us"] = seconds_[seconds_.size() / 2] * 1e6;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations_) / static_cast<double>(frames_);
        state.counters["allocating_frames"] = static_cast<double>(allocatingFrames_);
        state.counters["frames"] = static_cast<double>(frames_);
    }

  private:
    std::vector<double> seconds_;
    long allocations_ = 0;
    long allocatingFrames_ = 0;
    long frames_ = 0;
};

// Runs `warm` with every allocation on this thread counted (and traced), and gives the count.
template <typename Warm>
long CountWarmUp(Warm warm) {
    const test_support::AllocationCounter counter;
    {
        const test_support::AllocationTrace trace(g_trace);
        warm();
    }
    if (g_trace) (void)!write(2, "-- frame not counted\n", 21);
    return counter.count();
}

void BM_FlightFrame(benchmark::State& state) {
    LogTo dropped;
    g_trace = std::getenv("SIXER_ALLOC_TRACE") != nullptr;
    Flight flight;
    FrameStats stats;
    const long warmup = CountWarmUp([&] {
        flight.SettleAfterStart();
        flight.FirstFlight();
    });
    flight.StartShot();
    for (auto _ : state) {
        stats.Measure(flight, State::BALLHIT);
        if (flight.state() != State::BALLHIT) {
            state.PauseTiming();
            flight.StartShot();
            state.ResumeTiming();
        }
    }
    stats.Report(state);
    state.counters["warmup_allocs"] = static_cast<double>(warmup);
}
BENCHMARK(BM_FlightFrame)->Unit(benchmark::kMicrosecond);

void BM_RestFrame(benchmark::State& state) {
    LogTo dropped;
    g_trace = std::getenv("SIXER_ALLOC_TRACE") != nullptr;
    Flight game;
    FrameStats stats;
    const long warmup = CountWarmUp([&] { game.SettleAfterStart(); });
    for (auto _ : state) stats.Measure(game, State::METERTAP);
    stats.Report(state);
    state.counters["warmup_allocs"] = static_cast<double>(warmup);
}
BENCHMARK(BM_RestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
