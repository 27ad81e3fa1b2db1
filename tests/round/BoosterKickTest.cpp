// A trampoline is a reward: the same shot (seed, tap, upgrades) kicked by one flies at least as far
// as without it, at low and at top upgrades, and leaves the ball rising.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "content/data/DesignData.h"
#include "content/scenes/StartScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/persist/PlayerPrefs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "game/ball/BallScript.h"
#include "game/data/GameDataManager.h"
#include "game/data/SaveGameSystem.h"
#include "game/pickups/DiamondSpwaner.h"
#include "game/round/GameManager.h"

namespace {

using State = GameManager::GamePlayState;
constexpr float kFrame = 1.0f / 60.0f;

struct ShotResult {
    int distance = 0;
    float angle = 0.0f;
    bool kicked = false;
    float lift = 0.0f;  // vertical speed the step after the first kick
};

// Watches the ball for the first kick and the vertical speed it left.
class KickWatch : public engine::Component {
  public:
    bool kicked = false, measured = false;
    float lift = 0.0f;
    void OnTriggerEnter(engine::Collider*) override {
        if (DiamondSpwaner::BOOSTERUSED && !kicked) kicked = true;
    }
    void FixedUpdate() override {
        if (!kicked || measured) return;
        measured = true;
        lift = GetComponent<engine::Rigidbody>()->velocity().y;
    }
};

// One perfect shot of a fresh player at upgrade level `level` (all three), a trampoline at the first
// landing when `boosters`, none at all otherwise.
ShotResult PlayShot(int level, bool boosters, uint32_t seed) {
    engine::ScopedLogCapture log;
    engine::PlayerPrefs::DeleteAll();
    SaveGameSystem::DeleteSaveGame("USERMODEL");
    engine::Random::InitState(seed);
    std::string error;
    auto design = LoadDesignData(SIXER_SOURCE_CONTENT_DIR, error);
    EXPECT_TRUE(design) << error;
    design->fakeSpawnOnFirstBouncePoint = boosters;
    if (!boosters) design->boosterContainer.clear();
    engine::World world;
    EXPECT_TRUE(BuildStartScene(world, design, error)) << error;
    GameManager* gm = GameManager::SharedInstance();
    auto* spawner = world.FindObjectOfType<DiamondSpwaner>(true);
    if (!boosters) spawner->tempTrampoline = engine::Template();
    UserModel& m = gm->_GameDataManager->userModel;
    m.strngthLevel = m.speedLevel = m.bounceLevel = level;
    auto* watch = gm->_ballScript->gameObject()->AddComponent<KickWatch>();

    auto runUntil = [&](State s, double seconds) {
        const double end = world.time().unscaledTime + seconds;
        while (gm->_CurrentGamePlayState != s && world.time().unscaledTime < end) world.Tick(kFrame);
        return gm->_CurrentGamePlayState == s;
    };
    EXPECT_TRUE(runUntil(State::METERTAP, 20));
    for (int i = 0; i < 63; ++i) world.Tick(kFrame);
    for (int i = 0; i < 600 && !(gm->MarkerAngle() >= -3 && gm->MarkerAngle() <= 3); ++i) world.Tick(kFrame);
    const engine::Vector2 centre(world.input().screenWidth() * 0.5f, world.input().screenHeight() * 0.5f);
    world.input().QueuePointerDown(centre, true);
    world.Tick(kFrame);
    world.input().QueuePointerUp(centre);
    world.Tick(kFrame);
    EXPECT_TRUE(runUntil(State::RESULTUI, 400));
    ShotResult r{gm->currDistanceMeter(), gm->finalrot, watch->kicked, watch->lift};
    engine::PlayerPrefs::DeleteAll();
    SaveGameSystem::DeleteSaveGame("USERMODEL");
    return r;
}

}  // namespace

TEST(BoosterKick, AKickNeverShortensTheShot) {
    for (int level : {1, 8, 16, 25}) {
        const ShotResult without = PlayShot(level, false, 7);
        const ShotResult with = PlayShot(level, true, 7);
        std::printf("level %d: %d m without, %d m with (kicked %d, lift %.1f m/s)\n", level, without.distance,
                    with.distance, with.kicked, static_cast<double>(with.lift));
        ASSERT_EQ(without.angle, with.angle) << "the pair taps alike";
        ASSERT_TRUE(with.kicked) << "level " << level << ": the trampoline at the landing was missed";
        EXPECT_GT(with.lift, 0.0f) << "level " << level;
        EXPECT_GE(with.distance, without.distance) << "level " << level;
    }
}
