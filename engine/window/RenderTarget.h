#pragma once
// An off-screen picture with colour and depth that a frame (or the 3D view of one) is drawn into;
// screenshots and tests read it back. With samples > 1 it is drawn multisampled (smooth edges) and
// Resolve turns it into the picture that is shown and read.
#include <cstdint>
#include <vector>

#include "engine/core/Rect.h"

namespace engine::gl {

// A new RGBA8 texture of the size, no pixels yet, filtered linearly and clamped at its edges (what
// a drawn-into view and an atlas of pictures both need). Leaves it bound.
unsigned NewLinearRgbaTexture(int width, int height);

class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes (or remakes) the buffers at this size; false when the driver refuses. A driver that
    // refuses the samples asked for gets a plain target instead.
    bool Resize(int width, int height, int samples = 0);
    // Binds the buffers to draw into.
    void Bind() const;
    // After drawing: the multisampled frame into the shown picture (nothing to do without samples).
    void Resolve() const;
    int samples() const { return samples_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Colour and depth of every sample.
    long long bytes() const {
        return fbo_ ? static_cast<long long>(width_) * height_ * 8 * (1 + (samples_ > 1 ? samples_ : 0)) : 0;
    }
    // Waits until everything drawn so far is finished (for timing).
    static void Finish();
    // RGBA, rows from the top down (as image files store them).
    void ReadPixels(std::vector<uint8_t>& out) const;
    // The shown picture as a texture (after Resolve), filtered linearly.
    unsigned colorTexture() const { return color_; }

  private:
    void Release();
    bool MakeMultisampled(int samples);
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;  // colour: a texture; depth: a renderbuffer
    unsigned msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace engine::gl
