#pragma once
// An off-screen picture with colour and depth that a frame is drawn into; the window shows it
// inside its bars, screenshots read it back.
#include <cstdint>
#include <vector>

#include "engine/core/Rect.h"

namespace engine::gl {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes (or remakes) the buffers at this size; false when the driver refuses.
    bool Resize(int width, int height);
    void Bind() const;
    int width() const { return width_; }
    int height() const { return height_; }
    // Waits until everything drawn so far is finished (for timing).
    static void Finish();
    // RGBA, rows from the top down (as image files store them).
    void ReadPixels(std::vector<uint8_t>& out) const;
    // Copies the picture into the window's framebuffer at `viewport` (pixels, origin bottom-left)
    // after clearing the window to black (the bars).
    void Present(const Rect& viewport, int windowWidth, int windowHeight) const;

private:
    void Release();
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine::gl
