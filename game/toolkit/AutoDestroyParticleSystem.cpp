/*
 * Polls the effect on each Update and removes the object once it ends or its time is up.
 */
#include "game/toolkit/AutoDestroyParticleSystem.h"

#include "engine/scene/World.h"
#include "engine/time/Time.h"

void AutoDestroyParticleSystem::Start() {
    _particleSystem = GetComponent<engine::ParticleSystem>();
    // The delay counts from Start, not from the object's creation.
    if (DestroyDelay != 0.0f) _startTime = engine::Time::time();
}

void AutoDestroyParticleSystem::Update() {
    if (DestroyDelay != 0.0f && engine::Time::time() - _startTime > DestroyDelay) DestroyParticleSystem();
    // A missing particle system counts as finished.
    if (!_particleSystem || !_particleSystem->isPlaying()) DestroyParticleSystem();
}

void AutoDestroyParticleSystem::DestroyParticleSystem() {
    if (DestroyParent && transform()->parent()) world().Destroy(transform()->parent()->gameObject());
    world().Destroy(gameObject());
}
