#pragma once
// The ball's shadow projector: lays a dark disc on the ground straight below its object, smaller
// and fainter the higher the object flies, so the player can judge the ball's height.
#include "engine/scene/World.h"

namespace engine {
class MeshRenderer;
}

class BlobShadow : public engine::Component {
  public:
    // Settings.
    engine::Ref<engine::GameObject> disc;
    // Layers the shadow falls on.
    int groundMask = ~0;
    // Height above the ground at which the disc is gone.
    float fadeHeight = 60.0f;
    // Darkness right on the ground.
    float maxAlpha = 0.45f;
    // How far below the object the shadow may fall; the object itself sits this high above the
    // thing casting it (the projector hovers over the ball).
    float castOffset = 2.0f;

    void LateUpdate() override;

  private:
    engine::Ref<engine::MeshRenderer> renderer_;
};
