#pragma once
// Destroys an effect's object (and optionally its parent) once the effect has stopped playing, or
// after a fixed delay.
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Component.h"

class AutoDestroyParticleSystem : public engine::Component {
  public:
    bool DestroyParent = false;
    // Seconds; 0 means no limit beyond the effect's own length.
    float DestroyDelay = 0.0f;

    void Start() override;
    void Update() override;
    virtual void DestroyParticleSystem();

  protected:
    engine::Ref<engine::ParticleSystem> _particleSystem;
    float _startTime = 0.0f;
};
