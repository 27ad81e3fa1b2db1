// The cost of one hit's spawning: the 80 line tests of the path, the landing-point search, and the
// coins, diamonds and boosters it creates. Outside the timing the round ends as the game's does: the
// result clears the pickups, the next meter clears the boosters (the spawner keeps its ready ones),
// and a frame runs, so every hit starts from the same world however long the run.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/CommandLine.h"
#include "content/ContentTemplates.h"
#include "content/data/DesignData.h"
#include "content/level/LevelScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "game/ball/Booster.h"
#include "game/data/GameDataManager.h"
#include "game/pickups/Collectables.h"
#include "game/pickups/DiamondSpwaner.h"
#include "game/round/GameManager.h"

namespace {

class NullSink : public engine::LogSink {
  public:
    void Write(engine::LogLevel, std::string_view) override {}
};

void BM_OneHitsSpawning(benchmark::State& st) {
    engine::Log::ClearSinks();
    engine::Log::AddSink(std::make_shared<NullSink>());
    std::string error;
    auto design = LoadDesignData(app::DefaultContentDir(), error, FindContentTemplate);
    if (!design) {
        st.SkipWithError(error.c_str());
        return;
    }
    engine::World world;
    engine::GameObject* holder = world.CreateGameObject("Managers");
    holder->SetActive(false);
    auto* gm = holder->AddComponent<GameManager>();
    auto* data = holder->AddComponent<GameDataManager>();
    data->gameDataScriptable = design;
    gm->_GameDataManager = data;
    gm->_IsPerfectShot = true;
    GameManager::SetSharedInstance(gm);
    // A ground like the streamed one: a row of chunks down the shot.
    for (int i = 0; i < 30; ++i) {
        engine::GameObject* g = world.CreateGameObject("Ground");
        g->layer = kGroundLayer;
        g->transform()->SetPosition({0, kGroundHeight - 0.5f, static_cast<float>(i) * 20.0f});
        g->AddComponent<engine::BoxCollider>()->size = {60, 1, 20};
    }
    DiamondSpwaner* spawner = BuildDiamondSpwaner(world);
    world.Tick(0.02f);
    engine::Random::InitState(1);
    for (auto _ : st) {
        spawner->OnBallHit({2, 22, 30}, {0, -12, 0});
        st.PauseTiming();
        world.Tick(0.02f);  // what the hit made wakes, as in a flight
        // The result: each coin and diamond destroys itself. The next meter: each laid booster does,
        // and the spawner starts its round again; the boosters it keeps ready stay.
        for (Collectables* c : world.FindObjectsOfType<Collectables>()) world.Destroy(c->gameObject());
        for (Booster* b : world.FindObjectsOfType<Booster>()) world.Destroy(b->gameObject());
        spawner->CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState::METERTAP);
        world.Tick(0.02f);
        st.ResumeTiming();
    }
    GameManager::SetSharedInstance(nullptr);
}
BENCHMARK(BM_OneHitsSpawning)->Unit(benchmark::kMicrosecond);

}  // namespace
