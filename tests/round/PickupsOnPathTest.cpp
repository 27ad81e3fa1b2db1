// Every coin and diamond laid at the hit is on the ball's path: the ball collects all of them, with
// the shipped strength and with three times that, at the first and the top upgrades.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "content/data/DesignData.h"
#include "content/scenes/StartScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/persist/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "game/data/GameDataManager.h"
#include "game/data/SaveGameSystem.h"
#include "game/pickups/Collectables.h"
#include "game/pickups/DiamondSpwaner.h"
#include "game/round/GameManager.h"

namespace {

using State = GameManager::GamePlayState;
constexpr float kFrame = 1.0f / 60.0f;

struct Laid {
    size_t laid = 0;
    int collected = 0;
};

// One shot of a fresh player at `level` (all three upgrades), the strength table scaled by
// `strength`, tapped at `angle`; no boosters, so the ball's first arc is the one the pickups are on.
Laid PlayShot(float strength, int level, float angle) {
    engine::ScopedLogCapture log;
    engine::PlayerPrefs::DeleteAll();
    SaveGameSystem::DeleteSaveGame("USERMODEL");
    engine::Random::InitState(3);
    std::string error;
    auto design = LoadDesignData(SIXER_SOURCE_CONTENT_DIR, error);
    EXPECT_TRUE(design) << error;
    for (ParameterDataContainer& p : design->_ParameterDataContainer)
        if (p._ParameterType == ParameterType::STRENGTH) p._InitialParameterValue *= strength;
    design->boosterContainer.clear();
    design->spawnOnNextBounce = false;
    engine::World world;
    EXPECT_TRUE(BuildStartScene(world, design, error)) << error;
    GameManager* gm = GameManager::SharedInstance();
    world.FindObjectOfType<DiamondSpwaner>(true)->tempTrampoline = engine::Template();
    UserModel& m = gm->_GameDataManager->userModel;
    m.strngthLevel = m.speedLevel = m.bounceLevel = level;

    Laid r;
    int key = 0;
    Collectables::OnCollectable_Collect.Add(&key, [&r](CollectablesType) { ++r.collected; });
    auto runUntil = [&](State s, double seconds) {
        const double end = world.time().unscaledTime + seconds;
        while (gm->_CurrentGamePlayState != s && world.time().unscaledTime < end) world.Tick(kFrame);
        return gm->_CurrentGamePlayState == s;
    };
    EXPECT_TRUE(runUntil(State::METERTAP, 20));
    for (int i = 0; i < 63; ++i) world.Tick(kFrame);
    for (int i = 0; i < 600 && !(gm->MarkerAngle() >= angle - 3 && gm->MarkerAngle() <= angle + 3); ++i)
        world.Tick(kFrame);
    const engine::Vector2 centre(world.input().screenWidth() * 0.5f, world.input().screenHeight() * 0.5f);
    world.input().QueuePointerDown(centre, true);
    world.Tick(kFrame);
    world.input().QueuePointerUp(centre);
    world.Tick(kFrame);
    EXPECT_TRUE(runUntil(State::BALLHIT, 10));
    r.laid = world.FindObjectsOfType<Collectables>().size();
    // Pickups are cleared when the result shows; the last of them is behind the ball by its landing.
    EXPECT_TRUE(runUntil(State::BALLDISTANCEUI, 400));
    Collectables::OnCollectable_Collect.Remove(&key);
    engine::PlayerPrefs::DeleteAll();
    SaveGameSystem::DeleteSaveGame("USERMODEL");
    return r;
}

}  // namespace

TEST(PickupsOnPath, TheBallCollectsEveryPickupLaidAtTheHit) {
    const struct {
        float strength;
        int level;
        float angle;
    } cases[] = {{1, 1, 0}, {1, 25, 0}, {1, 12, 30}, {3, 1, 0}, {3, 25, 0}, {3, 12, 55}};
    for (const auto& c : cases) {
        const Laid r = PlayShot(c.strength, c.level, c.angle);
        std::printf("strength x%.0f, level %d, angle %.0f: %d of %zu collected\n",
                    static_cast<double>(c.strength), c.level, static_cast<double>(c.angle), r.collected,
                    r.laid);
        EXPECT_GT(r.laid, 0u);
        EXPECT_EQ(static_cast<size_t>(r.collected), r.laid)
            << "strength x" << c.strength << ", level " << c.level << ", angle " << c.angle;
    }
}
