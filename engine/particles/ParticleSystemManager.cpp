#include "engine/particles/ParticleSystemManager.h"

#include "engine/animation/AnimatorSystem.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

ParticleSystemManager::ParticleSystemManager(World& world) : world_(world) {
    // Made first, so tweens and animators move emitters before their particles are made.
    world_.GetService<AnimatorSystem>();
    // Room for every effect a busy flight shows at once, so one switched on asks the heap for nothing.
    systems_.Reserve(kRoomForSystems);
    hook_.Add(world_, FramePhase::Animation, [this] {
        const TimeState& t = world_.time();
        Advance(t.deltaTime, t.unscaledDeltaTime);
    });
}

void ParticleSystemManager::Add(ParticleSystem& system) {
    systems_.Add(system);
}

void ParticleSystemManager::Remove(const ParticleSystem& system) {
    systems_.Remove(system);
}

void ParticleSystemManager::Advance(float gameDelta, float realDelta) {
    systems_.ForEach([&](ParticleSystem& s) { s.Advance(s.useUnscaledTime ? realDelta : gameDelta); });
}

}  // namespace engine
