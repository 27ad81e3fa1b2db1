// One physics step of a scene like the game's during a shot: one ball, 150 static ground boxes
// (a 10 x 15 grid of chunks, each a child of its chunk object) and 40 coin triggers along the
// ball's arc. Measured in flight (the ball sweeps through the air and the coins) and rolling (the
// ball touches the ground every step). Also the two queries the game repeats most: a short
// downward ray and a line test between two points of the predicted arc.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;

struct GameLikeScene {
    World world;
    PhysicsWorld& physics = world.GetService<PhysicsWorld>();
    GameObject* ball = nullptr;
    Rigidbody* rb = nullptr;

    GameLikeScene() {
        world.MakeCurrent();
        for (int x = 0; x < 10; ++x)
            for (int z = 0; z < 15; ++z) {
                GameObject* chunk = world.CreateGameObject("Chunk");
                chunk->transform()->SetPosition({(x - 5) * 20.0f, 0, z * 20.0f});
                GameObject* ground = world.CreateGameObject("Ground", chunk->transform());
                ground->tag = "Ground";
                ground->transform()->SetLocalPosition({0, -0.5f, 0});
                ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
            }
        for (int i = 0; i < 40; ++i) {
            GameObject* coin = world.CreateGameObject("Coin");
            const float t = 0.1f + i * 0.05f;
            coin->transform()->SetPosition({0, 2.0f + 30.0f * t - 4.9f * t * t, 40.0f * t * 3.0f});
            auto* box = coin->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = {1, 1, 1};
        }
        ball = world.CreateGameObject("Ball");
        ball->tag = "BALL";
        ball->AddComponent<SphereCollider>()->radius = 0.1f;
        rb = ball->AddComponent<Rigidbody>();
    }

    void Launch() {
        ball->transform()->SetPosition({0, 2, 0});
        rb->SetVelocity({0, 30, 120});
    }
    void Roll() {
        ball->transform()->SetPosition({0, 0.1f, 0});
        rb->SetVelocity({0, 0, 100});
    }
};

void BM_PhysicsStepInFlight(benchmark::State& state) {
    GameLikeScene scene;
    scene.Launch();
    scene.physics.Step(0.02f);
    for (auto _ : state) {
        if (scene.ball->transform()->position().y < 1.0f) scene.Launch();
        scene.physics.Step(0.02f);
    }
}
BENCHMARK(BM_PhysicsStepInFlight);

void BM_PhysicsStepRolling(benchmark::State& state) {
    GameLikeScene scene;
    scene.Roll();
    scene.physics.Step(0.02f);
    for (auto _ : state) {
        if (scene.ball->transform()->position().z > 250.0f || scene.rb->velocity().z < 50.0f) scene.Roll();
        scene.physics.Step(0.02f);
    }
}
BENCHMARK(BM_PhysicsStepRolling);

void BM_GroundProbeRay(benchmark::State& state) {
    GameLikeScene scene;
    scene.Roll();
    scene.physics.Step(0.02f);
    RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::Raycast(scene.ball->transform()->position(), Vector3::down(), hit, 0.6f));
    }
}
BENCHMARK(BM_GroundProbeRay);

void BM_ArcLineTest(benchmark::State& state) {
    GameLikeScene scene;
    scene.physics.Step(0.02f);
    RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::Linecast({0, 10, 100}, {0, 8, 103}, hit));
    }
}
BENCHMARK(BM_ArcLineTest);

}  // namespace
