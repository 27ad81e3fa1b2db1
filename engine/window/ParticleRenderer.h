#pragma once
// Draws particle effects as quads that face the camera, sized and coloured as each particle is now,
// with a soft round picture. They are tested against the world's depth (hidden behind nearer
// surfaces) but write none, so they never hide each other. They go through the UI's textured
// triangles, as one world-space command.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UIDrawList.h"
#include "engine/window/UiRenderer.h"
#include "engine/window/WorldRenderer.h"

namespace engine {
class ParticleSystem;
class Texture2D;
}  // namespace engine

namespace engine::gl {

class ParticleRenderer {
  public:
    ParticleRenderer();
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    bool Init(std::string& error);
    // Draws the particles of these systems with the overlay's camera.
    void Draw(const OverlayContext& ctx, const std::vector<ParticleSystem*>& systems);
    int particlesDrawn() const { return drawn_; }
    // The vertices last handed to the driver (the disc picture is in the cache's count).
    long long uploadedBytes() const { return triangles_.uploadedBytes(); }

  private:
    UiRenderer triangles_;
    UIDrawList list_;
    std::shared_ptr<Texture2D> disc_;
    int drawn_ = 0;
};

}  // namespace engine::gl
