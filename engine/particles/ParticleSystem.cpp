/*
 * Simulates a particle emitter: Advance ages and moves the live particles, then emits what the
 * rate and the bursts owe for the elapsed time. Enabling registers the system with the world's
 * ParticleSystemManager, and disabling removes it and clears its particles. Play and Stop reach
 * PlaySelf and StopSelf on each system concerned; a start resets the clock, delay and carry but
 * keeps particles still alive. Every new particle comes from EmitOne, which enforces maxParticles
 * and seeds the random stream on first use after a start.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/particles/ParticleSystemManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
// Shortest cycle a looping system runs, so a zero duration cannot spin the emission for ever.
constexpr float kMinDuration = 0.01f;

template <typename Fn>
void ForSelfAndChildren(ParticleSystem& self, bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(self);
        return;
    }
    std::vector<ParticleSystem*> all;
    self.gameObject()->GetComponentsInChildren<ParticleSystem>(all, true);
    for (ParticleSystem* s : all) fn(*s);
}

}  // namespace

// A range of 2 to 5 and a draw of 0.5 give 3.5. A draw is taken even when min equals max, so
// fixing a value does not shift the draws after it.
float ParticleSystem::Pick(const ParticleRange& r) {
    return r.min + (r.max - r.min) * random_.Value();
}

Vector3 ParticleSystem::worldPosition(const Particle& p) const {
    return simulationSpace == ParticleSystemSimulationSpace::World ? p.position
                                                                   : transform()->TransformPoint(p.position);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(*this, withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(*this, withChildren, [behavior](ParticleSystem& s) { s.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(*this, withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::PlaySelf() {
    if (playing_) return;
    // Seeded at the first emission, so settings made just after the system was added count.
    seedPending_ = true;
    playing_ = true;
    emitting_ = true;
    delayLeft_ = startDelay;
    time_ = 0.0f;
    rateCarry_ = 0.0f;
}

// After StopEmitting the particles still alive keep moving and ageing, because Advance handles
// them before it looks at playing_.
void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    playing_ = false;
    emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit the particle is dropped, not postponed, and no random numbers are drawn for it.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    if (seedPending_) {
        seedPending_ = false;
        // A non-zero randomSeed restarts the same sequence after each start; zero takes a new seed
        // from the shared stream.
        random_.Seed(randomSeed != 0 ? randomSeed : Random::Shared().NextUInt());
    }
    // One allocation for the system's life, not one per burst.
    if (particles_.capacity() == 0) Reserve();
    Vector3 direction;
    Vector3 offset;
    if (shape == ParticleSystemShape::Sphere) {
        direction = random_.OnUnitSphere();
        // The offset lies along the direction of flight, so particles head straight away from the
        // centre.
        offset = direction * (shapeRadius * random_.Value());
    } else {
        const Vector2 disc = random_.InsideUnitCircle();
        // The clamp stops short of 90 degrees, where the tangent has no finite value. One disc
        // point sets both place and tilt: the centre flies straight ahead and the rim leans by the
        // full angle, so at 45 degrees the spread is 1 and (1, 0) gives the direction (1, 0, 1)
        // before normalizing.
        const float spread = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        direction = Vector3(disc.x * spread, disc.y * spread, 1.0f).normalized();
        offset = Vector3(disc.x, disc.y, 0.0f) * shapeRadius;
    }
    Particle p;
    p.lifetime = Pick(startLifetime);
    const float speed = Pick(startSpeed);
    p.startSize = Pick(startSize);
    p.startColor = startColor;
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform()->TransformPoint(offset);
        p.velocity = transform()->TransformDirection(direction) * speed;
    } else {
        p.position = offset;
        p.velocity = direction * speed;
    }
    p.size = p.startSize * (sizeOverLifetime.length() > 0 ? sizeOverLifetime.Evaluate(0.0f) : 1.0f);
    p.color = p.startColor * colorOverLifetime.Evaluate(0.0f);
    particles_.push_back(p);
}

void ParticleSystem::Reserve() {
    const float life = Mathf::Max(startLifetime.min, startLifetime.max);
    const float cycle = Mathf::Max(duration, kMinDuration);
    long perCycle = 0;
    for (const ParticleBurst& b : bursts)
        perCycle += static_cast<long>(std::max(b.count, 0)) * std::max(b.cycles, 1);
    // Particles of earlier cycles may still be alive when a looping system bursts again.
    const long cyclesAlive = looping ? static_cast<long>(std::ceil(life / cycle)) + 1 : 1;
    const long byRate = rateOverTime > 0.0f ? static_cast<long>(std::ceil(rateOverTime * life)) + 1 : 0;
    const long most = std::min<long>(std::max(maxParticles, 0), perCycle * cyclesAlive + byRate);
    if (most > 0) particles_.reserve(static_cast<size_t>(most));
}

void ParticleSystem::Emission(float from, float to) {
    // At 10 per second and steps of 0.016 s each step owes 0.16; the seventh reaches 1.12, emits
    // one particle and carries 0.12 on.
    rateCarry_ += rateOverTime * (to - from);
    const int byRate = static_cast<int>(std::floor(rateCarry_));
    rateCarry_ -= static_cast<float>(byRate);
    Emit(byRate);
    for (const ParticleBurst& b : bursts) {
        for (int c = 0; c < (b.cycles > 0 ? b.cycles : 1); ++c) {
            const float at = b.time + static_cast<float>(c) * b.repeatInterval;
            // The interval includes its start but not its end, so a burst on the border between
            // two steps fires once. A burst at 0.5 with three cycles 0.1 apart fires at 0.5, 0.6
            // and 0.7.
            if (from <= at && at < to) Emit(b.count);
        }
    }
}

void ParticleSystem::Advance(float deltaTime) {
    if (deltaTime <= 0.0f) return;
    // Live particles move and age first; those emitted below start next frame.
    Vector3 gravity = Vector3(0.0f, -kGravity * gravityModifier, 0.0f);
    // Local particles are stored in the emitter's space, so world down is turned into it; under a
    // tilted emitter they still fall straight down.
    if (simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = transform()->InverseTransformDirection(gravity);
    const bool sized = sizeOverLifetime.length() > 0;
    size_t write = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += deltaTime;
        // Skipping the copy drops the particle. Survivors slide down to write, which never passes
        // i, so the list is compacted in place and keeps its order.
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
        const float life = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
        p.size = p.startSize * (sized ? sizeOverLifetime.Evaluate(life) : 1.0f);
        p.color = p.startColor * colorOverLifetime.Evaluate(life);
        particles_[write++] = p;
    }
    particles_.resize(write);

    if (!playing_) return;
    float dt = deltaTime;
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f) return;
        // The time left after the delay goes to emission: with 0.05 s of delay and a 0.08 s step,
        // 0.03 s remain.
        dt = -delayLeft_;
        delayLeft_ = 0.0f;
    }
    const float cycle = Mathf::Max(duration, kMinDuration);
    // A step that crosses the end of a cycle is split there. With a cycle of 1, time_ at 0.9 and
    // dt 0.25, a looping system emits for 0.9 to 1.0 and then for 0 to 0.15; one that does not
    // loop stops at 1.0.
    while (emitting_ && dt > 0.0f) {
        const float step = Mathf::Min(dt, cycle - time_);
        Emission(time_, time_ + step);
        time_ += step;
        dt -= step;
        if (time_ < cycle) break;
        if (looping) {
            time_ = 0.0f;
        } else {
            time_ = cycle;
            emitting_ = false;
        }
    }
    // Particles emitted just above count too, so a final burst keeps the system playing until they
    // die.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    world().GetService<ParticleSystemManager>().Add(*this);
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    // The manager is only looked up here, and disabling goes on without one.
    if (ParticleSystemManager* m = world().FindService<ParticleSystemManager>()) m->Remove(*this);
    StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
}

}  // namespace engine
