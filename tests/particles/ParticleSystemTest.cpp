#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

class ParticleFixture : public ::testing::Test {
protected:
    ParticleSystem& Make(const char* name = "fx") {
        GameObject* go = world.CreateGameObject(name);
        ParticleSystem* ps = go->AddComponent<ParticleSystem>();
        ps->randomSeed = 7;
        return *ps;
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
    World world;
};

}  // namespace

TEST_F(ParticleFixture, BurstLivesItsLifetimeThenTheSystemStops) {
    ParticleSystem& ps = Make();
    ps.looping = false;
    ps.duration = 1.0f;
    ps.rateOverTime = 0.0f;
    ps.startLifetime = 0.45f;
    ps.bursts.push_back({0.0f, 30});
    EXPECT_TRUE(ps.isPlaying());  // played when its object became active
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 30);
    Frames(4);
    EXPECT_EQ(ps.particleCount(), 30);
    Frames(1);  // 0.5 s old: past their lifetime
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isPlaying());  // the duration is not over yet
    Frames(6);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleFixture, RateEmitsEvenlyAndLoopsRepeatBursts) {
    ParticleSystem& ps = Make();
    ps.duration = 1.0f;
    ps.rateOverTime = 10.0f;
    ps.startLifetime = 100.0f;
    ps.bursts.push_back({0.5f, 5, 2, 0.2f});  // at 0.5 and 0.7 of every cycle
    Frames(10);
    EXPECT_EQ(ps.particleCount(), 10 + 10);
    Frames(10);
    EXPECT_EQ(ps.particleCount(), 40);
    ps.maxParticles = 42;
    Frames(10);
    EXPECT_EQ(ps.particleCount(), 42);
}

TEST_F(ParticleFixture, GravityAndSimulationSpace) {
    ParticleSystem& inWorld = Make("world");
    ParticleSystem& local = Make("local");
    for (ParticleSystem* ps : {&inWorld, &local}) {
        ps->rateOverTime = 0.0f;
        ps->startSpeed = 0.0f;
        ps->gravityModifier = 1.0f;
        ps->Emit(1);
    }
    inWorld.simulationSpace = ParticleSystemSimulationSpace::World;
    inWorld.Clear();
    inWorld.Emit(1);  // now emitted in world space
    inWorld.transform()->SetPosition({5, 0, 0});
    local.transform()->SetPosition({5, 0, 0});
    Frames(10);  // 1 s of fall, stepped: y = -g * (0.1² * (1 + 2 + ... + 10))
    const float fall = -9.81f * 0.01f * 55.0f;
    EXPECT_NEAR(inWorld.worldPosition(inWorld.particles()[0]).x, 0.0f, 1e-4f);  // left behind
    EXPECT_NEAR(local.worldPosition(local.particles()[0]).x, 5.0f, 1e-4f);    // carried along
    EXPECT_NEAR(inWorld.particles()[0].position.y, fall, 1e-3f);
    EXPECT_NEAR(local.particles()[0].position.y, fall, 1e-3f);
}

TEST_F(ParticleFixture, SameSeedSameParticlesAndOverLifeValues) {
    ParticleSystem& a = Make("a");
    ParticleSystem& b = Make("b");
    for (ParticleSystem* ps : {&a, &b}) {
        ps->startSpeed = {1.0f, 4.0f};
        ps->startLifetime = 2.0f;
        ps->shape = ParticleSystemShape::Sphere;
        ps->shapeRadius = 0.5f;
        ps->sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
        ps->startSize = 2.0f;
        ps->colorOverLifetime = Gradient::Between(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
    }
    Frames(11);
    ASSERT_EQ(a.particleCount(), b.particleCount());
    ASSERT_GT(a.particleCount(), 0);
    for (int i = 0; i < a.particleCount(); ++i) {
        const Particle& p = a.particles()[static_cast<size_t>(i)];
        const Particle& q = b.particles()[static_cast<size_t>(i)];
        EXPECT_EQ(p.position, q.position);
        EXPECT_EQ(p.velocity, q.velocity);
    }
    const Particle& oldest = a.particles()[0];  // 1 s into its 2 s
    EXPECT_NEAR(oldest.size, 1.0f, 1e-4f);
    EXPECT_NEAR(oldest.color.a, 0.5f, 1e-4f);
}

TEST_F(ParticleFixture, StopClearAndReactivation) {
    ParticleSystem& ps = Make();
    ps.startLifetime = 0.35f;
    Frames(3);
    const int live = ps.particleCount();
    ASSERT_GT(live, 0);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.IsAlive());  // what was emitted lives on
    Frames(1);
    EXPECT_LE(ps.particleCount(), live);
    Frames(4);
    EXPECT_EQ(ps.particleCount(), 0);

    ps.Play();
    Frames(2);
    EXPECT_GT(ps.particleCount(), 0);
    ps.gameObject()->SetActive(false);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    ps.gameObject()->SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
    ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps.IsAlive());
}
