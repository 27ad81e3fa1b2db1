#pragma once
// Draws particle effects as quads that face the camera, sized and coloured as each particle is now,
// with a soft round picture. They are tested against the world's depth (hidden behind nearer
// surfaces) but write none, so they never hide each other.
#include <string>
#include <vector>

#include "engine/window/DrawBatch.h"
#include "engine/window/WorldRenderer.h"

namespace engine {
class ParticleSystem;
}

namespace engine::gl {

class ParticleRenderer {
public:
    ParticleRenderer() = default;
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    bool Init(std::string& error);
    // Draws the particles of these systems with the overlay's camera.
    void Draw(const OverlayContext& ctx, const std::vector<ParticleSystem*>& systems);
    int particlesDrawn() const { return drawn_; }
    // The disc picture and the vertices last handed to the driver.
    long long uploadedBytes() const { return 64 * 64 * 4 + batch_.uploadedBytes(); }

private:
    DrawBatch batch_;
    unsigned texture_ = 0;
    int drawn_ = 0;
};

}  // namespace engine::gl
