#include "engine/window/ParticleRenderer.h"

#include "engine/window/Gl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace engine::gl {

namespace {
constexpr int kTextureSize = 64;  // as uploadedBytes() counts it
}

ParticleRenderer::~ParticleRenderer() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool ParticleRenderer::Init(std::string& error) {
    if (!batch_.Init(error)) return false;
    // A white disc that fades out towards its rim.
    std::vector<uint8_t> px(kTextureSize * kTextureSize * 4);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kTextureSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kTextureSize * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp((1.0f - d) * 2.5f, 0.0f, 1.0f);
            uint8_t* p = &px[static_cast<size_t>(y * kTextureSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * a * (3.0f - 2.0f * a) * 255.0f));
        }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void ParticleRenderer::Draw(const OverlayContext& ctx, const std::vector<ParticleSystem*>& systems) {
    drawn_ = 0;
    if (!ctx.camera) return;
    const Transform& cam = *ctx.camera->transform();
    const Vector3 right = cam.right() * 0.5f, up = cam.up() * 0.5f;
    // In the camera's own rectangle of the screen, as the world was drawn.
    ctx.SetViewport(ctx.camera->pixelRect());
    batch_.Begin(ctx.projection * ctx.view, true, ctx.width, ctx.height);
    batch_.SetTexture(texture_);
    for (const ParticleSystem* ps : systems) {
        if (!ps || !ps->isActiveAndEnabled()) continue;  // a slot empties when a system leaves mid-pass
        for (const Particle& p : ps->particles()) {
            const Vector3 c = ps->worldPosition(p);
            const Vector3 r = right * p.size, u = up * p.size;
            batch_.Quad({c - r - u, {0, 0}, p.color}, {c + r - u, {1, 0}, p.color}, {c + r + u, {1, 1}, p.color},
                        {c - r + u, {0, 1}, p.color});
            ++drawn_;
        }
    }
    batch_.End();
    ctx.SetViewport(Rect(0, 0, static_cast<float>(ctx.width), static_cast<float>(ctx.height)));
}

}  // namespace engine::gl
