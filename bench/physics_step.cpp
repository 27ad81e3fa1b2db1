// One physics step of a scene like the game's during a shot: one ball, 150 static ground boxes
// (a 10 x 15 grid of chunks, each a child of its chunk object) and 40 coin triggers along the
// ball's arc. Measured in flight (the ball sweeps through the air and the coins) and rolling (the
// ball touches the ground every step). Also the two queries the game repeats most: a short
// downward ray and a line test between two points of the predicted arc.
//
// Beside each step, the same scene set up directly with Bullet (the same boxes, triggers, sphere,
// speed and step); the engine's steps report `bare_ratio`, their CPU time over the bare step's from
// the same run.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;

btVector3 CoinPosition(int i) {
    const float t = 0.1f + i * 0.05f;
    return {0, 2.0f + 30.0f * t - 4.9f * t * t, 40.0f * t * 3.0f};
}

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
            const btVector3 at = CoinPosition(i);
            coin->transform()->SetPosition({at.x(), at.y(), at.z()});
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

// The scene above in plain Bullet: static boxes asleep as Bullet's static bodies are, triggers that
// take no contact response, a sphere body swept by Bullet's own continuous collision.
struct BareBulletScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(10, 0.5f, 10)};
    btBoxShape coinShape{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape ballShape{0.1f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::unique_ptr<btRigidBody> ball;

    BareBulletScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        auto add = [&](btCollisionShape& shape, const btVector3& at, int flags) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&shape);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
            o->setCollisionFlags(flags);
            o->setActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(o.get());
            statics.push_back(std::move(o));
        };
        for (int x = 0; x < 10; ++x)
            for (int z = 0; z < 15; ++z)
                add(groundShape, btVector3((x - 5) * 20.0f, -0.5f, z * 20.0f),
                    btCollisionObject::CF_STATIC_OBJECT);
        for (int i = 0; i < 40; ++i)
            add(coinShape, CoinPosition(i),
                btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        btVector3 inertia;
        ballShape.calculateLocalInertia(1.0f, inertia);
        ball = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &ballShape, inertia));
        ball->setActivationState(DISABLE_DEACTIVATION);
        ball->setCcdMotionThreshold(0.05f);
        ball->setCcdSweptSphereRadius(0.08f);
        world.addRigidBody(ball.get());
    }
    ~BareBulletScene() {
        world.removeRigidBody(ball.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }

    void Place(const btVector3& at, const btVector3& velocity) {
        ball->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        ball->setInterpolationWorldTransform(ball->getWorldTransform());
        ball->setLinearVelocity(velocity);
        ball->setAngularVelocity(btVector3(0, 0, 0));
    }
    void Launch() { Place({0, 2, 0}, {0, 30, 120}); }
    void Roll() { Place({0, 0.1f, 0}, {0, 0, 100}); }
    void Step() { world.stepSimulation(0.02f, 0); }
    const btVector3& position() const { return ball->getWorldTransform().getOrigin(); }
};

double ThreadNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// CPU time per bare step of the latest run, in flight and rolling.
double g_bareNs[2] = {0.0, 0.0};
enum Phase { kInFlight, kRolling };

void ReportRatio(benchmark::State& state, Phase phase, double ns) {
    if (g_bareNs[phase] > 0.0 && state.iterations() > 0)
        state.counters["bare_ratio"] = ns / static_cast<double>(state.iterations()) / g_bareNs[phase];
}

void BM_BareBulletStepInFlight(benchmark::State& state) {
    BareBulletScene scene;
    scene.Launch();
    scene.Step();
    const double start = ThreadNs();
    for (auto _ : state) {
        if (scene.position().y() < 1.0f) scene.Launch();
        scene.Step();
    }
    if (state.iterations() > 0)
        g_bareNs[kInFlight] = (ThreadNs() - start) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BareBulletStepInFlight);

void BM_BareBulletStepRolling(benchmark::State& state) {
    BareBulletScene scene;
    scene.Roll();
    scene.Step();
    const double start = ThreadNs();
    for (auto _ : state) {
        if (scene.position().z() > 250.0f || scene.ball->getLinearVelocity().z() < 50.0f) scene.Roll();
        scene.Step();
    }
    if (state.iterations() > 0)
        g_bareNs[kRolling] = (ThreadNs() - start) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BareBulletStepRolling);

void BM_PhysicsStepInFlight(benchmark::State& state) {
    GameLikeScene scene;
    scene.Launch();
    scene.physics.Step(0.02f);
    const double start = ThreadNs();
    for (auto _ : state) {
        if (scene.ball->transform()->position().y < 1.0f) scene.Launch();
        scene.physics.Step(0.02f);
    }
    ReportRatio(state, kInFlight, ThreadNs() - start);
}
BENCHMARK(BM_PhysicsStepInFlight);

void BM_PhysicsStepRolling(benchmark::State& state) {
    GameLikeScene scene;
    scene.Roll();
    scene.physics.Step(0.02f);
    const double start = ThreadNs();
    for (auto _ : state) {
        if (scene.ball->transform()->position().z > 250.0f || scene.rb->velocity().z < 50.0f) scene.Roll();
        scene.physics.Step(0.02f);
    }
    ReportRatio(state, kRolling, ThreadNs() - start);
}
BENCHMARK(BM_PhysicsStepRolling);

void BM_GroundProbeRay(benchmark::State& state) {
    GameLikeScene scene;
    scene.Roll();
    scene.physics.Step(0.02f);
    RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Physics::Raycast(scene.ball->transform()->position(), Vector3::down(), hit, 0.6f));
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
