// The UI's share of a frame for a HUD-sized canvas: layout and tap dispatch at the start of the
// frame, and collecting what to draw.
#include <benchmark/benchmark.h>

#include <string>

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
        GameObject* panel = world.CreateGameObject<RectTransform>("Panel" + std::to_string(p), canvas->transform());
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
