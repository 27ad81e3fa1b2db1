/*
 * Turns live particles into camera-facing quads and hands them to a UiRenderer as a single
 * world-space command. Init must succeed before Draw, since it prepares the triangle renderer and
 * the disc picture. Draw gathers the quads of all the systems into one list, so they share one
 * upload and one texture.
 */
#include "engine/window/ParticleRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"

namespace engine::gl {

namespace {
constexpr int kDiscSize = 64;

// A white disc that fades out towards its rim.
void PaintDisc(std::vector<uint8_t>& px) {
    for (int y = 0; y < kDiscSize; ++y)
        for (int x = 0; x < kDiscSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kDiscSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kDiscSize * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Alpha stays full out to d = 0.6 and reaches zero at d = 1. At d = 0.8 a is 0.5,
            // which the smoothing below leaves at about half.
            const float a = std::clamp((1.0f - d) * 2.5f, 0.0f, 1.0f);
            uint8_t* p = &px[static_cast<size_t>(y * kDiscSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * a * (3.0f - 2.0f * a) * 255.0f));
        }
}
}  // namespace

ParticleRenderer::ParticleRenderer() = default;
ParticleRenderer::~ParticleRenderer() = default;

bool ParticleRenderer::Init(std::string& error) {
    if (!triangles_.Init(error)) return false;
    disc_ = std::make_shared<Texture2D>(kDiscSize, kDiscSize, PaintDisc);
    disc_->name = "ParticleDisc";
    return true;
}

void ParticleRenderer::Draw(const OverlayContext& ctx, const std::vector<ParticleSystem*>& systems) {
    drawn_ = 0;
    if (!ctx.camera) return;
    const Transform& cam = *ctx.camera->transform();
    // Half axes, because each quad reaches from its centre to both sides: a particle of size 2
    // goes one unit each way.
    const Vector3 right = cam.right() * 0.5f, up = cam.up() * 0.5f;
    list_.Clear();
    for (const ParticleSystem* ps : systems) {
        if (!ps || !ps->isActiveAndEnabled()) continue;  // a slot empties when a system leaves mid-pass
        for (const Particle& p : ps->particles()) {
            const Vector3 c = ps->worldPosition(p);
            const Vector3 r = right * p.size, u = up * p.size;
            const auto first = static_cast<uint32_t>(list_.vertices.size());
            list_.vertices.push_back({c - r - u, {0, 0}, p.color});
            list_.vertices.push_back({c + r - u, {1, 0}, p.color});
            list_.vertices.push_back({c + r + u, {1, 1}, p.color});
            list_.vertices.push_back({c - r + u, {0, 1}, p.color});
            // Two triangles that share the diagonal from corner 0 to corner 2. The second particle
            // has first = 4 and so uses 4, 5, 6, 4, 6, 7.
            for (const uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(first + i);
            ++drawn_;
        }
    }
    if (drawn_ == 0) return;
    UIDrawCommand cmd;
    cmd.texture = disc_.get();
    cmd.worldSpace = true;
    cmd.indexCount = static_cast<uint32_t>(list_.indices.size());
    list_.commands.push_back(cmd);
    triangles_.Draw(ctx, list_);
}

}  // namespace engine::gl
