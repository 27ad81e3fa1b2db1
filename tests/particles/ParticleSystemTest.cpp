/*
 * Runs particle systems in a small world with fixed time steps and checks how many particles live,
 * where they are and how they look. Each test makes a system through the fixture, changes its
 * settings before the first tick, then advances the world and reads the particles back. Lifetimes
 * are chosen to end between two frames where the exact frame of death matters, so rounding cannot
 * shift a count. The fixed seed makes random settings repeatable. The last test watches the
 * buffer's capacity instead of the particles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

class ParticleFixture : public ::testing::Test {
  protected:
    // The system already plays when this returns, but emission waits for a tick, so a test can
    // still change the settings. The world owns the object; the reference must not outlive it.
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
    // Between four and five frames of 0.1 s: the burst comes out in the first frame, is 0.4 s old
    // after the fifth and still alive, and 0.5 s old after the sixth.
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
    // Brings the total to 12 frames, 1.2 s, which is past the duration of 1 s.
    Frames(6);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleFixture, RateEmitsEvenlyAndLoopsRepeatBursts) {
    ParticleSystem& ps = Make();
    ps.duration = 1.0f;
    ps.rateOverTime = 10.0f;
    // Longer than the whole test, so no particle dies and the count equals everything emitted so
    // far.
    ps.startLifetime = 100.0f;
    ps.bursts.push_back({0.5f, 5, 2, 0.2f});  // at 0.5 and 0.7 of every cycle
    Frames(10);
    // One cycle of 1 s gives 10 particles from the rate and 2 * 5 from the bursts.
    EXPECT_EQ(ps.particleCount(), 10 + 10);
    Frames(10);
    EXPECT_EQ(ps.particleCount(), 40);
    // The third cycle would bring 40 to 60; the limit lets just two more in.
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
    // The particle from the loop was emitted before the space was changed. It is dropped so that
    // particles()[0] is the one emitted in world space.
    inWorld.Clear();
    inWorld.Emit(1);  // now emitted in world space
    inWorld.transform()->SetPosition({5, 0, 0});
    local.transform()->SetPosition({5, 0, 0});
    Frames(10);  // 1 s of fall, stepped: y = -g * (0.1² * (1 + 2 + ... + 10))
    // Velocity is stepped before position, so frame n falls n * 0.0981 m and ten frames give about
    // 5.40 m. The exact formula, g/2 * t², would give 4.91 m and miss the tolerance.
    const float fall = -9.81f * 0.01f * 55.0f;
    EXPECT_NEAR(inWorld.worldPosition(inWorld.particles()[0]).x, 0.0f, 1e-4f);  // left behind
    EXPECT_NEAR(local.worldPosition(local.particles()[0]).x, 5.0f, 1e-4f);      // carried along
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
    // Both counts are asserted first, since the loop uses a's count to index into b.
    ASSERT_EQ(a.particleCount(), b.particleCount());
    ASSERT_GT(a.particleCount(), 0);
    for (int i = 0; i < a.particleCount(); ++i) {
        const Particle& p = a.particles()[static_cast<size_t>(i)];
        const Particle& q = b.particles()[static_cast<size_t>(i)];
        EXPECT_EQ(p.position, q.position);
        EXPECT_EQ(p.velocity, q.velocity);
    }
    // No particle has reached its 2 s yet, so the first one emitted is still at the front. Halfway
    // through life the curve gives 0.5, hence size 2 * 0.5 = 1, and alpha has faded to 0.5.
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
    // With the frame before, 0.5 s have passed since Stop, more than the lifetime of 0.35 s.
    Frames(4);
    EXPECT_EQ(ps.particleCount(), 0);

    ps.Play();
    Frames(2);
    EXPECT_GT(ps.particleCount(), 0);
    // Deactivating clears the particles at once, without a tick, and activating again starts the
    // system as it did the first time.
    ps.gameObject()->SetActive(false);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    ps.gameObject()->SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
    ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps.IsAlive());
}

// Room made up front holds every particle the settings can have alive at once, so the buffer never
// grows (and never allocates) while the system runs.
TEST_F(ParticleFixture, ReservedRoomHoldsEveryLiveParticle) {
    struct Case {
        const char* name;
        bool looping;
        float duration, rate, lifetime;
        std::vector<ParticleBurst> bursts;
        int maxParticles;
    };
    // The cases differ in what bounds the count. Bursts living 2.5 s in a 1 s cycle overlap over
    // three cycles, 3 * 15 = 45 particles; the last case would reach 200 * 3 = 600 but is held to
    // 50.
    const Case cases[] = {
        {"one burst", false, 0.6f, 0.0f, 0.7f, {{0.0f, 24}}, 1000},
        {"repeated bursts outliving their cycle", true, 1.0f, 0.0f, 2.5f, {{0.0f, 5, 3, 0.1f}}, 1000},
        {"rate only", true, 5.0f, 60.0f, 0.5f, {}, 1000},
        {"rate and bursts", true, 0.5f, 33.0f, 1.3f, {{0.2f, 7}}, 1000},
        {"capped", true, 1.0f, 200.0f, 3.0f, {}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& ps = Make(c.name);
        ps.looping = c.looping;
        ps.duration = c.duration;
        ps.rateOverTime = c.rate;
        // Lifetimes are drawn between half and the full value, so the room must be worked out from
        // the longest one.
        ps.startLifetime = {c.lifetime * 0.5f, c.lifetime};
        ps.bursts = c.bursts;
        ps.maxParticles = c.maxParticles;
        // Called after the settings are in place, because the room depends on them.
        ps.Reserve();
        const size_t room = ps.particles().capacity();
        EXPECT_LE(room, static_cast<size_t>(c.maxParticles));
        int most = 0;
        for (int i = 0; i < 300; ++i) {
            Frames(1, 1.0f / 60.0f);
            most = std::max(most, ps.particleCount());
        }
        // Guards against an empty pass: a system that emits nothing would keep its capacity too.
        EXPECT_GT(most, 0);
        EXPECT_EQ(ps.particles().capacity(), room);
    }
}
