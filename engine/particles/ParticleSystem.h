#pragma once
// A particle emitter. The engine simulates the particles (headless too, and the same on every
// run: randomness comes from the system's own stream, seeded from randomSeed or, when that is 0,
// from the shared Random at each Play); the window draws them from particles().
//
//   ParticleSystem* burst = go->AddComponent<ParticleSystem>();
//   burst->looping = false;
//   burst->duration = 1.0f;
//   burst->rateOverTime = 0.0f;
//   burst->bursts.push_back({0.0f, 30});
//   burst->startSpeed = {2.0f, 5.0f};
//   burst->colorOverLifetime = Gradient::Between(Color::yellow(), Color(1, 1, 1, 0));
//
// Systems advance once per frame in the Animation phase, after animators, in game time unless
// useUnscaledTime. A system plays when its object becomes active if playOnAwake is set;
// deactivating the object stops it and clears its particles. Particles emitted in a frame start
// moving on the next one.
#include <cstdint>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/core/Vector3.h"
#include "engine/particles/Gradient.h"
#include "engine/scene/Component.h"

namespace engine {

// A value picked uniformly between min and max for each particle; one number sets both.
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
    ParticleRange(float value = 0.0f) : min(value), max(value) {}  // NOLINT: a number is a range
    ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle of the duration
    int count = 10;
    int cycles = 1;
    float repeatInterval = 0.01f;
};

enum class ParticleSystemSimulationSpace {
    Local,  // particles move with the emitter
    World,  // particles stay where they were emitted
};

enum class ParticleSystemShape {
    Cone,    // out along the emitter's forward (+Z), within shapeAngle of it, from a disc of shapeRadius
    Sphere,  // out in every direction from a ball of shapeRadius
};

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
    // In world space for a World simulation, else in the emitter's local space (see worldPosition).
    Vector3 position;
    Vector3 velocity;
    float startSize = 1.0f;
    float size = 1.0f;  // now, after sizeOverLifetime
    Color startColor;
    Color color;  // now, after colorOverLifetime
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem : public Component {
  public:
    // Settings.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    ParticleRange startLifetime = 5.0f;
    ParticleRange startSpeed = 5.0f;
    ParticleRange startSize = 1.0f;
    Color startColor = Color::white();
    // Multiplies the earth's pull (9.81 m/s² downwards).
    float gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;
    float rateOverTime = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleSystemShape shape = ParticleSystemShape::Cone;
    float shapeAngle = 25.0f;  // degrees
    float shapeRadius = 0.0f;
    // Over the particle's life, 0 at birth to 1 at death: a factor of its start size (a curve
    // without keys is 1) and a colour multiplied with its start colour.
    AnimationCurve sizeOverLifetime;
    Gradient colorOverLifetime;
    uint32_t randomSeed = 0;
    bool useUnscaledTime = false;

    // Starts (or restarts after a stop) from the beginning of the duration; with children, the
    // systems under this object too. Playing a playing system changes nothing.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int count);
    // Makes room now for as many particles as the settings can have alive at once (at most
    // maxParticles), so that emitting asks the heap for nothing later; done at the first emission
    // otherwise. Call it once the settings are made, when the system is built.
    void Reserve();

    // Playing: started and not stopped; a system that does not loop stops by itself once its
    // duration is over and its last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    Vector3 worldPosition(const Particle& p) const;
    // Seconds into the current cycle of the duration.
    float time() const { return time_; }

    // Moves the simulation on by `deltaTime` seconds. The Animation phase calls it.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void EmitOne();
    void Emission(float from, float to);
    float Pick(const ParticleRange& r);

    std::vector<Particle> particles_;
    RandomStream random_;
    bool playing_ = false;
    bool emitting_ = false;
    bool seedPending_ = true;
    float delayLeft_ = 0.0f;
    float time_ = 0.0f;
    float rateCarry_ = 0.0f;  // part of a particle owed by the rate, carried between frames
};

}  // namespace engine
