// One frame of a shot in flight in the real start and level scenes: the ball flying, bouncing and
// rolling over the streamed ground, the camera following, the round watching for rest.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "content/data/DesignData.h"
#include "content/scenes/StartScene.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/World.h"
#include "game/round/GameManager.h"

namespace {

using State = GameManager::GamePlayState;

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
    }
    ~Flight() { std::filesystem::remove_all(dataDir_); }

    // From the meter to the hit: a perfect tap, then the bowling.
    void StartShot() {
        if (gm_->_CurrentGamePlayState != State::METERTAP) gm_->SetCurrentState(State::METERTAP);
        Run(1.2f);
        gm_->SetCurrentState(State::BallCOME);
        RunUntil(State::BALLHIT, 10.0f);
    }
    bool inFlight() const { return gm_->_CurrentGamePlayState == State::BALLHIT; }
    void Frame() { world_.Tick(1.0f / 60.0f); }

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

void BM_FlightFrame(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    Flight flight;
    flight.StartShot();
    for (auto _ : state) {
        flight.Frame();
        if (!flight.inFlight()) {
            state.PauseTiming();
            flight.StartShot();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FlightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
