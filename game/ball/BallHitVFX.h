#pragma once
// Drops an impact effect where the ball starts touching an object of the chosen layers. The effects
// are made once, when the ball starts, and reused in turn, so a bounce in flight makes nothing.
#include <array>

#include "engine/scene/World.h"

class BallHitVFX : public engine::Component {
  public:
    engine::Template _vfxPrefab;
    // Bit i set: objects on layer i produce the effect.
    int _collisionLayer = 0;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    // More than an effect lives (about a second) in the bounces of one second.
    static constexpr size_t kPoolSize = 8;
    std::array<engine::Ref<engine::GameObject>, kPoolSize> _pool{};
    size_t _next = 0;
};
