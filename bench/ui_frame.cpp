// The UI's share of a frame for a HUD-sized canvas: layout and tap dispatch at the start of the
// frame, and collecting what to draw. Then the real start scene in flight: the UI work of a frame
// (both layout passes and the dispatcher) when only the score strip changes, beside placing the
// whole tree and every grid again (what each pass did before layouts were cached).
#include <benchmark/benchmark.h>

#include <string>

#include <memory>

#include "app/CommandLine.h"
#include "content/data/DesignData.h"
#include "content/scenes/StartScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "game/round/GameManager.h"

using namespace engine;

namespace {

// Ten panels, each with a grid of 20 cells holding an icon and a label: 640 elements.
void BuildHud(World& world) {
    world.MakeCurrent();
    GameObject* canvas = world.CreateGameObject<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    for (int p = 0; p < 10; ++p) {
        GameObject* panel =
            world.CreateGameObject<RectTransform>("Panel" + std::to_string(p), canvas->transform());
        GetRectTransform(panel)->SetSizeDelta({1000, 1600});
        panel->AddComponent<CanvasGroup>()->SetAlpha(0.9f);
        panel->AddComponent<Image>();
        auto* grid = panel->AddComponent<GridLayoutGroup>();
        grid->SetCellSize({220, 250});
        grid->SetConstraintCount(4);
        for (int c = 0; c < 20; ++c) {
            GameObject* cell = world.CreateGameObject<RectTransform>("Cell", panel->transform());
            cell->AddComponent<Image>();
            cell->AddComponent<Button>();
            GameObject* label = world.CreateGameObject<RectTransform>("Label", cell->transform());
            GetRectTransform(label)->Stretch();
            label->AddComponent<Text>()->SetText("Level " + std::to_string(c + 1));
        }
    }
}

}  // namespace

static void BM_UIFrameStart(benchmark::State& state) {
    World world;
    BuildHud(world);
    UISystem& ui = world.GetService<UISystem>();
    for (auto _ : state) {
        ui.UpdateCanvases();
        benchmark::DoNotOptimize(ui.Raycast({540, 960}));
    }
}
BENCHMARK(BM_UIFrameStart);

static void BM_UIDrawList(benchmark::State& state) {
    World world;
    BuildHud(world);
    UIDrawList list;
    BuildUIDrawList(world, list);
    for (auto _ : state) {
        BuildUIDrawList(world, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(list.commands.size()));
}
BENCHMARK(BM_UIDrawList);

namespace {

class NullSink : public LogSink {
  public:
    void Write(LogLevel, std::string_view) override {}
};

// The start scene with the ball a second into its flight, or nullptr.
std::unique_ptr<World> SceneInFlight(benchmark::State& st) {
    Log::ClearSinks();
    Log::AddSink(std::make_shared<NullSink>());
    std::string error;
    const std::shared_ptr<GameDataScriptable> design = LoadDesignData(app::DefaultContentDir(), error);
    Random::InitState(1);
    auto world = std::make_unique<World>();
    if (!design || !BuildStartScene(*world, std::make_shared<GameDataScriptable>(*design), error)) {
        st.SkipWithError(error.c_str());
        return nullptr;
    }
    using State = GameManager::GamePlayState;
    auto runUntil = [&](State state) {
        for (int i = 0; i < 60 * 60 && GameManager::SharedInstance()->_CurrentGamePlayState != state; ++i)
            world->Tick(1.0f / 60.0f);
        return GameManager::SharedInstance()->_CurrentGamePlayState == state;
    };
    if (!runUntil(State::METERTAP)) return nullptr;
    for (int i = 0; i < 70; ++i) world->Tick(1.0f / 60.0f);  // past the tap's arming delay
    InputState& input = world->input();
    const Vector2 centre(input.screenWidth() * 0.5f, input.screenHeight() * 0.5f);
    input.QueuePointerDown(centre, true);
    world->Tick(1.0f / 60.0f);
    input.QueuePointerUp(centre);
    if (!runUntil(State::BALLHIT)) return nullptr;
    for (int i = 0; i < 60; ++i) world->Tick(1.0f / 60.0f);
    return world;
}

}  // namespace

static void BM_UIPassInFlight(benchmark::State& state) {
    std::unique_ptr<World> world = SceneInFlight(state);
    if (!world) return;
    UISystem& ui = world->GetService<UISystem>();
    for (auto _ : state) {
        state.PauseTiming();
        world->Tick(1.0f / 60.0f);  // the game moves the ball and writes the distance
        state.ResumeTiming();
        ui.UpdateCanvases();
        if (EventSystem* es = ui.currentEventSystem()) es->Process();
        ui.UpdateCanvases();
    }
    Log::ClearSinks();
}
BENCHMARK(BM_UIPassInFlight)->Unit(benchmark::kMicrosecond)->Iterations(600);

static void BM_UIWholeTreeInFlight(benchmark::State& state) {
    std::unique_ptr<World> world = SceneInFlight(state);
    if (!world) return;
    UISystem& ui = world->GetService<UISystem>();
    const std::vector<GridLayoutGroup*> grids = world->FindObjectsOfType<GridLayoutGroup>();
    for (auto _ : state) {
        for (Canvas* c : ui.canvases())
            if (RectTransform* rt = c->rectTransform()) rt->Refresh();
        for (GridLayoutGroup* g : grids) g->SetLayout();
    }
    Log::ClearSinks();
}
BENCHMARK(BM_UIWholeTreeInFlight)->Unit(benchmark::kMicrosecond);
