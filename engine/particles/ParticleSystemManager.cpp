#include "engine/particles/ParticleSystemManager.h"

#include <algorithm>

#include "engine/animation/AnimatorSystem.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

ParticleSystemManager::ParticleSystemManager(World& world) : world_(world) {
    // Made first, so tweens and animators move emitters before their particles are made.
    world_.GetService<AnimatorSystem>();
    hook_ = world_.AddPhaseHook(FramePhase::Animation, [this] {
        const TimeState& t = world_.time();
        Advance(t.deltaTime, t.unscaledDeltaTime);
    });
}

ParticleSystemManager::~ParticleSystemManager() { world_.RemovePhaseHook(hook_); }

void ParticleSystemManager::Add(ParticleSystem& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void ParticleSystemManager::Remove(const ParticleSystem& system) {
    const auto it = std::find(systems_.begin(), systems_.end(), &system);
    if (it == systems_.end()) return;
    if (advancing_)
        *it = nullptr;
    else
        systems_.erase(it);
}

void ParticleSystemManager::Advance(float gameDelta, float realDelta) {
    advancing_ = true;
    const size_t n = systems_.size();
    for (size_t i = 0; i < n; ++i) {
        ParticleSystem* s = systems_[i];
        if (s) s->Advance(s->useUnscaledTime ? realDelta : gameDelta);
    }
    advancing_ = false;
    systems_.erase(std::remove(systems_.begin(), systems_.end(), nullptr), systems_.end());
}

}  // namespace engine
