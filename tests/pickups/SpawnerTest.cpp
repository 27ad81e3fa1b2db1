#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "content/level/LevelScene.h"
#include "content/pickups/PickupContent.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "game/ball/BoosterTrampoline.h"
#include "game/ball/FlightPrediction.h"
#include "game/data/GameDataManager.h"
#include "game/pickups/Collectables.h"
#include "game/pickups/DiamondSpwaner.h"
#include "game/round/GameManager.h"
#include "tests/support/game/RoundControllerFixture.h"

using namespace engine;

namespace {

// A round controller and data manager that never start: the spawner only reads them.
class SpawnerFixture : public RoundControllerFixture {
  protected:
    void SetUp() override {
        RoundControllerFixture::SetUp();
        data = gm->gameObject()->AddComponent<GameDataManager>();
        design = std::make_shared<GameDataScriptable>();
        design->diamondInfo.diamondProb = 20;
        design->diamondInfo.distaceWiseDiamondContainerList = {{"all", 0, 100000, 10, 6, 4}};
        design->numberofBosstToBeSpawned = 0;
        data->gameDataScriptable = design;
        data->currMeterTye = MetertapType::PERFECT;
        gm->_GameDataManager = data;
        gm->_IsPerfectShot = true;
        spawner = BuildDiamondSpwaner(world);
    }

    // The ground surface at y = -13.5, on the ground layer.
    void Ground(float z0, float z1) {
        GameObject* g = world.CreateGameObject("Ground");
        g->layer = kGroundLayer;
        g->tag = "Ground";
        g->transform()->SetPosition({0, -14.0f, (z0 + z1) * 0.5f});
        g->AddComponent<BoxCollider>()->size = {200, 1, z1 - z0};
    }

    int Count(CollectablesType type) {
        int n = 0;
        for (Collectables* c : world.FindObjectsOfType<Collectables>())
            if (c->_MyType == type) ++n;
        return n;
    }

    GameDataManager* data = nullptr;
    std::shared_ptr<GameDataScriptable> design;
    DiamondSpwaner* spawner = nullptr;
};

}  // namespace

TEST_F(SpawnerFixture, ThePathHasEightySamplesOrEndsAtTheGround) {
    // No ground at all: 80 points from a quarter of the flight time on.
    spawner->OnBallHit({0, 20, 30}, {0, -12, 0});
    EXPECT_EQ(spawner->sampledPath().size(), 80u);
    const float T = -2.0f * 20.0f / Physics::gravity().y;
    FlightPrediction first({0, -12, 0}, {0, 20, 30}, Physics::gravity(), 0.0f, 0.02f);
    first.StepTo(static_cast<int>(std::lround(20 * T / 80 / 0.02f)));
    EXPECT_EQ(spawner->sampledPath().front(), first.position());

    Ground(-50, 400);
    world.Tick(0.02f);
    spawner->OnBallHit({0, 20, 30}, {0, -12, 0});
    const auto& path = spawner->sampledPath();
    ASSERT_GT(path.size(), 1u);
    ASSERT_LT(path.size(), 80u);
    // The last point is where the arc meets the ground; the ones before are in the air.
    EXPECT_NEAR(path.back().y, -13.5f, 1e-3f);
    for (size_t i = 0; i + 1 < path.size(); ++i) EXPECT_GT(path[i].y, -13.5f);
}

// The prediction is the physics world's own flight, bit for bit, however fast and long: a pickup on
// the predicted path is where the ball will be.
TEST(FlightPredictionTest, MatchesTheSteppedBallExactly) {
    for (const float drag : {0.0f, 0.3f}) {
        World world;
        GameObject* ball = world.CreateGameObject("Ball");
        ball->transform()->SetPosition({0.5f, 2.0f, -3.0f});
        auto* rb = ball->AddComponent<Rigidbody>();
        rb->SetMass(0.16f);
        rb->SetDrag(drag);
        ball->AddComponent<SphereCollider>()->radius = 0.2f;
        const Vector3 launch(1.5f, 140.0f, 260.0f);  // three times a strong shot
        rb->SetVelocity(launch);
        FlightPrediction flight({0.5f, 2.0f, -3.0f}, launch, Physics::gravity(), drag, 0.02f);
        for (int step = 1; step <= 1400; ++step) {
            world.Tick(0.02f);
            flight.Step();
            ASSERT_EQ(ball->transform()->position(), flight.position())
                << "step " << step << ", drag " << drag;
        }
        EXPECT_EQ(rb->velocity(), flight.velocity());
    }
}

TEST(Spawner, PicksSpreadOverEqualStretches) {
    std::vector<Vector3> path;
    for (int i = 0; i < 80; ++i) path.push_back({static_cast<float>(i), 0, 0});
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Random::InitState(seed);
        const auto picks = DiamondSpwaner::GetRandomPointsFromList(5, path);
        ASSERT_EQ(picks.size(), 5u);
        for (int k = 0; k < 5; ++k) {
            EXPECT_GE(picks[static_cast<size_t>(k)].x, 16.0f * k);
            EXPECT_LE(picks[static_cast<size_t>(k)].x, 16.0f * k + 15);
        }
    }
    // More picks than points: every pick is the first point.
    const auto crowded = DiamondSpwaner::GetRandomPointsFromList(5, {{3, 0, 0}, {4, 0, 0}});
    ASSERT_EQ(crowded.size(), 5u);
    for (const Vector3& p : crowded) EXPECT_EQ(p, Vector3(3, 0, 0));
}

TEST_F(SpawnerFixture, TenPickupsAtTwentyPercentAreTwoDiamondsWhateverTheDraws) {
    Ground(-50, 400);
    world.Tick(0.02f);
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        Random::InitState(seed);
        spawner->OnBallHit({0, 20, 30}, {0, -12, 0});
        world.Tick(0.02f);
        EXPECT_EQ(Count(CollectablesType::DIAMOND), 2) << "seed " << seed;
        EXPECT_EQ(Count(CollectablesType::COIN), 8) << "seed " << seed;
        for (Collectables* c : world.FindObjectsOfType<Collectables>()) world.Destroy(c->gameObject());
        world.Tick(0.02f);
    }
    design->diamondInfo.diamondProb = 100;
    spawner->OnBallHit({0, 20, 30}, {0, -12, 0});
    EXPECT_EQ(Count(CollectablesType::DIAMOND), 10);
    // The spawner's list keeps the ten live pickups, not the eighty destroyed before them.
    EXPECT_EQ(spawner->_SpwanedObject.size(), 10u);
}

TEST(Spawner, BoostersKeepFifteenMetresApart) {
    const std::vector<Vector3> placed{{0, 0, 0}, {30, 0, 0}};
    const struct {
        Vector3 at;
        bool free;
    } cases[] = {{{15, 0, 0}, true},
                 {{14.9f, 0, 0}, false},
                 {{0, 0, 15}, true},
                 {{29, 0, 5}, false},
                 {{-20, 0, 0}, true}};
    for (const auto& c : cases) EXPECT_EQ(DiamondSpwaner::IsThisPlaceAvailable(999, c.at, placed), c.free);
    EXPECT_TRUE(DiamondSpwaner::IsThisPlaceAvailable(0, {0, 0, 0}, {}));
}

TEST_F(SpawnerFixture, TheLandingPointSearch) {
    ScopedLogCapture log;
    EXPECT_EQ(spawner->GetNextBouncePos({0, -12, 0}, {0, 10, 20}), Vector3::zero());  // nothing below
    EXPECT_TRUE(log.Contains("Time Require To land "));
    Ground(-50, 400);
    world.Tick(0.02f);
    const Vector3 p = spawner->GetNextBouncePos({0, -12, 0}, {0, 10, 20});
    // Where the ball's stepped flight from 1.5 m above the ground comes down: after n steps of dt its
    // height is 10 n dt - g dt^2 n (n + 1) / 2, a little under the drag-free arc.
    const float g = -Physics::gravity().y, dt = 0.02f;
    const float a = g * dt * dt / 2, b = 10.0f * dt - a;
    const float t = (b + std::sqrt(b * b + 4 * a * 1.5f)) / (2 * a) * dt;
    EXPECT_NEAR(p.z, 20.0f * t, 0.2f);  // the search walks chords of a tenth of the flight
}

TEST_F(SpawnerFixture, BoostersOnlyAfterAPerfectShotWhenSoSet) {
    Ground(-50, 400);
    world.Tick(0.02f);
    design->spawnOnlyOnPerfect = true;
    gm->_IsPerfectShot = false;
    spawner->OnBallHit({0, 20, 30}, {0, -12, 0});
    EXPECT_GT(world.FindObjectsOfType<Collectables>().size(), 0u);
    EXPECT_TRUE(world.FindObjectsOfType<BoosterTrampoline>().empty());
    gm->_IsPerfectShot = true;
    design->fakeSpawnOnFirstBouncePoint = true;
    spawner->SpwanTractoryInradius({0, -12, 0}, {0, 10, 20});
    EXPECT_GE(world.FindObjectsOfType<BoosterTrampoline>().size(), 1u);
}

TEST_F(SpawnerFixture, ATrampolineKicksByStrengthOverMassAndMarksTheRound) {
    Ground(-50, 400);
    world.Tick(0.02f);
    GameObject* pad = world.Instantiate(TrampolineTemplate(), Vector3(0, -10, 0), Quaternion::identity());
    auto* trampoline = pad->GetComponent<BoosterTrampoline>();
    world.Tick(0.02f);
    // It settled onto the ground under it.
    EXPECT_NEAR(pad->transform()->position().y, -13.5f + trampoline->placementoffset.y, 1e-3f);

    GameObject* ball = world.CreateGameObject("Ball");
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetMass(0.5f);
    rb->SetVelocity({0, 0, 10});
    DiamondSpwaner::BOOSTERUSED = false;
    trampoline->forceangle = -90.0f;
    trampoline->OnTriggerEnterBall(*rb);
    EXPECT_TRUE(DiamondSpwaner::BOOSTERUSED);
    EXPECT_NEAR(rb->velocity().y, trampoline->strength / 0.5f, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 10.0f, 1e-3f);

    trampoline->forceangle = 0.0f;
    EXPECT_NEAR(trampoline->KickDirection().y, 0.0f, 1e-6f);
    EXPECT_NEAR(trampoline->KickDirection().z, 1.0f, 1e-6f);

    // The next round's meter clears the flag and removes the booster.
    spawner->CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState::METERTAP);
    trampoline->CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState::METERTAP);
    world.Tick(0.02f);
    EXPECT_FALSE(DiamondSpwaner::BOOSTERUSED);
    EXPECT_TRUE(world.FindObjectsOfType<BoosterTrampoline>().empty());
}

TEST_F(SpawnerFixture, OnlyTheBallCollectsAndPaysOnce) {
    std::vector<CollectablesType> paid;
    int key = 0;
    Collectables::OnCollectable_Collect.Add(&key, [&](CollectablesType t) { paid.push_back(t); });
    GameObject* coin = world.Instantiate(CoinTemplate(), Vector3(0, 0, 5), Quaternion::identity());
    GameObject* diamond = world.Instantiate(DiamondTemplate(), Vector3(0, 0, -5), Quaternion::identity());
    Ref<GameObject> coinRef(coin), diamondRef(diamond);

    GameObject* stranger = world.CreateGameObject("Stranger");
    auto* strangerBody = stranger->AddComponent<SphereCollider>();
    diamond->GetComponent<Collectables>()->OnTriggerEnter(strangerBody);
    EXPECT_EQ(diamond->transform()->parent(), stranger->transform());  // taken along, not paid

    GameObject* ball = world.CreateGameObject("Ball");
    ball->tag = "BALL";
    auto* ballBody = ball->AddComponent<SphereCollider>();
    coin->GetComponent<Collectables>()->OnTriggerEnter(ballBody);
    EXPECT_EQ(paid, std::vector<CollectablesType>{CollectablesType::COIN});
    for (int i = 0; i < 40; ++i) world.Tick(0.02f);
    EXPECT_TRUE(coinRef);  // the burst plays for a second
    for (int i = 0; i < 15; ++i) world.Tick(0.02f);
    EXPECT_FALSE(coinRef);
    EXPECT_EQ(paid.size(), 1u);

    // The result screen clears what is left, unpaid.
    diamond->GetComponent<Collectables>()->CbGameManager_OnGamePlayStateSetEvent(
        GameManager::GamePlayState::RESULTUI);
    world.Tick(0.02f);
    EXPECT_FALSE(diamondRef);
    EXPECT_EQ(paid.size(), 1u);
    Collectables::OnCollectable_Collect.Remove(&key);
}

TEST_F(SpawnerFixture, BoostersLaidInFlightComeReadyAndWakeAsNewOnes) {
    ScopedLogCapture log;
    Ground(-50, 400);
    world.Tick(0.02f);
    // What the next meter's state change does to every laid booster.
    const auto nextMeter = [&] {
        for (BoosterTrampoline* b : world.FindObjectsOfType<BoosterTrampoline>())
            b->CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState::METERTAP);
        world.Tick(0.02f);
    };
    const auto ready = [&] {
        return world.FindObjectsOfType<BoosterTrampoline>(true).size() -
               world.FindObjectsOfType<BoosterTrampoline>().size();
    };
    spawner->OnBallHit({0, 20, 30}, {0, -12, 0});
    const size_t built = ready();
    ASSERT_GT(built, 0u);

    // One laid on a bounce is a ready one, under the spawner, and settles onto the ground at the
    // next start point like a new one.
    GameObject* pad = spawner->InstantiateBooster(spawner->tempTrampoline, {0, -12, 40});
    ASSERT_TRUE(pad);
    EXPECT_EQ(ready(), built - 1);
    EXPECT_EQ(pad->transform()->parent(), spawner->transform());
    EXPECT_TRUE(pad->activeInHierarchy());
    const int settledBefore = log.Count("Collide object name Ground");
    world.Tick(0.02f);
    const auto* trampoline = pad->GetComponent<BoosterTrampoline>();
    EXPECT_NEAR(pad->transform()->position().y, -13.5f + trampoline->placementoffset.y, 1e-3f);
    EXPECT_NEAR(pad->transform()->position().z, 40.0f, 1e-4f);
    EXPECT_EQ(log.Count("Collide object name Ground"), settledBefore + 1);

    // The next meter removes every laid booster; the ready ones stay for the next flights.
    Ref<GameObject> padRef(pad);
    nextMeter();
    EXPECT_FALSE(padRef);
    EXPECT_TRUE(world.FindObjectsOfType<BoosterTrampoline>().empty());
    EXPECT_EQ(ready(), built - 1);

    // A flight that lays more than are ready makes new ones, and the next hit keeps that many ready.
    const size_t more = built + 2;
    for (size_t i = 0; i < more; ++i) spawner->InstantiateBooster(spawner->tempTrampoline, {0, -12, 60});
    EXPECT_EQ(ready(), 0u);
    EXPECT_EQ(world.FindObjectsOfType<BoosterTrampoline>().size(), more);
    nextMeter();
    spawner->OnBallHit({0, 20, 30}, {0, -12, 0});
    EXPECT_GE(ready(), more);
}
