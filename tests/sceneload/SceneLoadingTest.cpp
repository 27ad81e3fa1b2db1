/*
 * Loads small scenes made in code through the scene manager, at once and over several frames, and
 * checks what stands in the world after each load. Each test makes its own World, and the two
 * builders are registered on that world's loader before a scene is asked for by name. An
 * asynchronous load moves on only as the world is ticked, so the tests drive it frame by frame and
 * read progress from the operation they got back. The exact frame counts are part of what is
 * checked.
 */
#include "engine/sceneload/SceneManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::World;

// Notes the scene number its object has at the moment it wakes; -1 means it never woke. This tells
// a number given before Awake from one given afterwards.
struct Woken : engine::Component {
    void Awake() override { sceneAtAwake = gameObject()->scene; }
    int sceneAtAwake = -1;
};

// The builders run when a scene is loaded, not here. Both scenes hold one Woken, so counting them
// tells how many scenes were built.
void RegisterScenes(World& w) {
    auto& loader = w.GetService<engine::SceneLoader>();
    loader.Register("Start", [](World& world) {
        world.CreateGameObject("Loading")->AddComponent<Woken>();
        GameObject* keep = world.CreateGameObject("Keeper");
        keep->dontDestroyOnLoad = true;
    });
    loader.Register("Level", [](World& world) {
        GameObject* root = world.CreateGameObject("Ground");
        world.CreateGameObject("Chunk", root->transform())->AddComponent<Woken>();
    });
}

TEST(SceneLoading, AsyncLoadRisesOverFramesThenBuildsOnTop) {
    World w;
    RegisterScenes(w);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Start"));
    auto op = engine::SceneManager::LoadSceneAsync("Level");
    float last = op->progress();
    EXPECT_EQ(last, 0.0f);
    int frames = 0;
    while (!op->isDone()) {
        w.Tick(1.0f / 60.0f);
        ++frames;
        // Progress may stand still for a frame but must not fall, and it stays under 1 until the
        // objects exist.
        EXPECT_GE(op->progress(), last);
        if (!op->isDone()) {
            EXPECT_LT(op->progress(), 1.0f);
            EXPECT_EQ(w.FindByPath("Ground"), nullptr) << "built too early, frame " << frames;
        }
        last = op->progress();
        // Ends the test if the load never finishes.
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_FALSE(op->failed());
    ASSERT_NE(w.FindByPath("Loading"), nullptr);
    GameObject* chunk = w.FindByPath("Ground/Chunk");
    ASSERT_NE(chunk, nullptr);
    // Start was loaded first and is 0, so Level is 1. The child is checked, as the number must
    // reach below the root object.
    EXPECT_EQ(chunk->scene, 1);
    EXPECT_EQ(chunk->GetComponent<Woken>()->sceneAtAwake, 1);
    EXPECT_EQ(w.FindByPath("Loading")->scene, 0);
    ASSERT_EQ(w.GetService<engine::SceneLoader>().loadedScenes().size(), 2u);
}

TEST(SceneLoading, SequenceWaitingForTheLoadResumesWhenDone) {
    World w;
    RegisterScenes(w);
    // Waits for two loads in a row, first by polling each frame as a loading bar would, then by
    // handing the operation to the sequence.
    struct Loader : engine::Component {
        engine::Sequence Load() {
            auto op = engine::SceneManager::LoadSceneAsync("Level");
            fills.push_back(op->progress());
            while (!op->isDone()) {
                fills.push_back(op->progress());
                co_await engine::NextFrame();
            }
            co_await engine::WaitForOperation(engine::SceneManager::LoadSceneAsync("Level"));
            finishedAtFrame = engine::Time::frameCount();
        }
        void Start() override { StartCoroutine(Load()); }
        std::vector<float> fills;
        long finishedAtFrame = -1;
    };
    Loader* loader = w.CreateGameObject("GameManager")->AddComponent<Loader>();
    for (int i = 0; i < 40 && loader->finishedAtFrame < 0; ++i) w.Tick(1.0f / 60.0f);
    // The bar fills in visible steps.
    ASSERT_GE(loader->fills.size(), 10u);
    // Compared with fills[1] because the first two entries are read in the same frame, before the
    // load has moved.
    EXPECT_GT(loader->fills.back(), loader->fills[1]);
    EXPECT_EQ(loader->finishedAtFrame, 23);
    // Level was loaded twice and adds one Woken each time; the second load does not replace the
    // first.
    EXPECT_EQ(w.FindObjectsOfType<Woken>().size(), 2u);
}

TEST(SceneLoading, SingleLoadKeepsOnlyObjectsMarkedToSurvive) {
    World w;
    RegisterScenes(w);
    engine::SceneManager::LoadScene("Start");
    auto op = engine::SceneManager::LoadSceneAsync("Level", LoadSceneMode::Single);
    while (!op->isDone()) w.Tick(0.02f);
    // One tick past completion, so the test does not ask that the old objects be gone in the very
    // frame the load ends.
    w.Tick(0.02f);
    EXPECT_EQ(w.FindByPath("Loading"), nullptr);
    EXPECT_NE(w.FindByPath("Keeper"), nullptr);
    EXPECT_NE(w.FindByPath("Ground/Chunk"), nullptr);
    const auto& loaded = w.GetService<engine::SceneLoader>().loadedScenes();
    // Keeper outlives its scene: Start is no longer listed though one of its objects remains.
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].name, "Level");
}

TEST(SceneLoading, UnknownSceneIsAClearErrorAndAFinishedFailedLoad) {
    World w;
    engine::ScopedLogCapture log;
    EXPECT_FALSE(engine::SceneManager::LoadScene("Nowhere"));
    auto op = engine::SceneManager::LoadSceneAsync("Levle");
    // A failed load is finished from the start, so a caller looping until isDone does not hang;
    // failed() tells it from a good one.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(log.Contains("Scene 'Nowhere' couldn't be loaded because it has not been registered"));
    EXPECT_TRUE(log.Contains("Scene 'Levle' couldn't be loaded because it has not been registered"));
}

}  // namespace
