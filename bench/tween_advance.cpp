// Advancing 5000 running tweens by one frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

// The two tweens made in each of the 2500 passes give the 5000 of the name.
static void BM_Advance5000Tweens(benchmark::State& state) {
    World world;
    // Sized before the loop and never resized: the lambdas below hold references to its elements,
    // which a reallocation would leave dangling.
    std::vector<float> values(2500);
    for (int i = 0; i < 2500; ++i) {
        Transform& t = *world.CreateGameObject("t")->transform();
        Tween::LocalMove(t, Vector3(1, 2, 3), 1.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBounce);
        float& v = values[static_cast<size_t>(i)];
        Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f).SetLoops(-1, LoopType::Restart);
    }
    TweenManager& tweens = world.GetService<TweenManager>();
    for (auto _ : state) {
        tweens.Advance(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    // Counts tweens rather than frames, so the reported rate is tweens advanced per second.
    state.SetItemsProcessed(state.iterations() * tweens.activeCount());
}
BENCHMARK(BM_Advance5000Tweens);
