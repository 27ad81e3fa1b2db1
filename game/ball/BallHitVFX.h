#pragma once
// Drops an impact effect where the ball starts touching an object of the chosen layers.
#include "engine/scene/World.h"

class BallHitVFX : public engine::Component {
  public:
    engine::Template _vfxPrefab;
    // Bit i set: objects on layer i produce the effect.
    int _collisionLayer = 0;

    void OnCollisionEnter(const engine::Collision& collision) override;
};
