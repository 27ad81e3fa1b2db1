#include "engine/window/FramePainter.h"

#include <algorithm>

#include "engine/particles/ParticleSystemManager.h"

namespace engine::gl {

bool FramePainter::Init(std::string& error) {
    renderer_.SetQuality({choice_.shadowMapSize, choice_.shadowDistance, choice_.oneShadowTap,
                          choice_.perVertexLight, choice_.pixelUpscale});
    if (!renderer_.Init(error) || !particles_.Init(error) || !ui_.Init(error)) return false;
    // The view's layers share the world's depth; the screen's are drawn at the window's size.
    renderer_.AddOverlay([this](const OverlayContext& ctx) {
        if (const auto* ps = ctx.world.FindService<ParticleSystemManager>())
            particles_.Draw(ctx, ps->systems());
    });
    renderer_.AddOverlay([this](const OverlayContext& ctx) { ui_.DrawView(ctx); });
    renderer_.AddOverlay([this](const OverlayContext& ctx) { ui_.DrawScreen(ctx); }, OverlayLayer::Screen);
    return true;
}

void FramePainter::Fit(int width, int height) {
    width_ = width;
    height_ = height;
    const float scale = choice_.ViewScale(width, height);
    useView_ = choice_.samples > 1 || scale < 1.0f;
    if (!useView_) return;
    const int vw = std::max(1, static_cast<int>(static_cast<float>(width) * scale + 0.5f));
    const int vh = std::max(1, static_cast<int>(static_cast<float>(height) * scale + 0.5f));
    view_.Resize(vw, vh, choice_.samples);
}

FrameLayout FramePainter::Layout(int framebufferWidth, int framebufferHeight, int x, int y) {
    FrameLayout l;
    l.width = width_;
    l.height = height_;
    l.originX = x;
    l.originY = y;
    l.framebufferWidth = framebufferWidth;
    l.framebufferHeight = framebufferHeight;
    l.view = useView_ ? &view_ : nullptr;
    return l;
}

void FramePainter::Draw(World& world, int framebufferWidth, int framebufferHeight, int x, int y) {
    ui_.Build(world);
    FrameLayout layout = Layout(framebufferWidth, framebufferHeight, x, y);
    // A first frame whose UI hides the whole view (the loading screen) shows without it; the view
    // is drawn once under that screen on the next frame, so its first drawing (the driver
    // compiling its shaders, the uploads) is over before it shows, and not again until it shows.
    if (ui_.hidesScreen()) {
        layout.drawView = !firstFrame_ && !drawnUnderCover_;
        drawnUnderCover_ = drawnUnderCover_ || layout.drawView;
    } else {
        layout.drawView = true;
    }
    firstFrame_ = false;
    ui_.FoldDims(layout.view && layout.drawView);
    layout.viewTint = ui_.viewTint();
    renderer_.Draw(world, layout);
}

bool FramePainter::Capture(World& world, std::vector<uint8_t>& pixels, std::string& error) {
    if (!shot_.Resize(width_, height_)) {
        error = "cannot make an off-screen picture of " + std::to_string(width_) + " x " +
                std::to_string(height_);
        return false;
    }
    shot_.Bind();
    ui_.Build(world);
    FrameLayout layout = Layout(width_, height_, 0, 0);
    ui_.FoldDims(layout.view != nullptr);
    layout.viewTint = ui_.viewTint();
    renderer_.Draw(world, layout);
    shot_.ReadPixels(pixels);
    return true;
}

long long FramePainter::uploadedBytes() const {
    return renderer_.uploadedBytes() + ui_.uploadedBytes() + particles_.uploadedBytes() + view_.bytes() +
           shot_.bytes();
}

}  // namespace engine::gl
