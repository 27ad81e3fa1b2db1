/*
 * Draws off screen into a colour texture with a depth buffer, optionally through a second,
 * multisampled framebuffer of the same size. Resize makes the buffers, Bind directs drawing to the
 * multisampled one when there is one, and Resolve then copies its colour into the texture.
 * ReadPixels reads the plain framebuffer, so with multisampling Resolve has to come first.
 */
#include "engine/window/RenderTarget.h"

#include "engine/window/Gl.h"

#include <cstring>

namespace engine::gl {

RenderTarget::~RenderTarget() {
    Release();
}

void RenderTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (msColor_) glDeleteRenderbuffers(1, &msColor_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
    // Zeroed names make a second Release harmless and make the next Resize build anew even at the
    // same size.
    fbo_ = color_ = depth_ = msFbo_ = msColor_ = msDepth_ = 0;
    samples_ = 0;
}

bool RenderTarget::MakeMultisampled(int samples) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    if (samples > most) samples = most;
    // After the cut to the driver's maximum, fewer than two samples would smooth nothing, so the
    // plain framebuffer is used alone.
    if (samples < 2) return false;
    glGenFramebuffers(1, &msFbo_);
    glGenRenderbuffers(1, &msColor_);
    glGenRenderbuffers(1, &msDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        glDeleteFramebuffers(1, &msFbo_);
        glDeleteRenderbuffers(1, &msColor_);
        glDeleteRenderbuffers(1, &msDepth_);
        msFbo_ = msColor_ = msDepth_ = 0;
        return false;
    }
    samples_ = samples;
    return true;
}

void RenderTarget::Resolve() const {
    if (!msFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // A multisampled source cannot be stretched while it is resolved, so both rectangles are the
    // same. Only colour is copied; the plain framebuffer's depth does not receive the view's.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The caller owns the returned name, and the texture is left bound. Its contents are undefined
// until something is drawn into it.
unsigned NewLinearRgbaTexture(int width, int height) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

bool RenderTarget::Resize(int width, int height, int samples) {
    // The sample count itself is not compared, because the driver may have lowered it: a target
    // asked for 8 samples and given 4 is kept when 8 are asked for again.
    if (width == width_ && height == height_ && fbo_ && (samples > 1 ? samples_ > 0 : samples_ == 0))
        return true;
    Release();
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
    glGenFramebuffers(1, &fbo_);
    // The colour is a texture, so a view drawn smaller is scaled up by drawing it, not by a blit.
    color_ = NewLinearRgbaTexture(width_, height_);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The result is left out on purpose of the return value: without multisampling, msFbo_ stays
    // 0, and Bind and Resolve fall back to the plain framebuffer.
    if (ok && samples > 1) MakeMultisampled(samples);
    return ok;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : fbo_);
    glViewport(0, 0, width_, height_);
}

void RenderTarget::Finish() {
    // Blocks until the GPU has carried out all commands given to the context so far, not just
    // those for this target.
    glFinish();
}

void RenderTarget::ReadPixels(std::vector<uint8_t>& out) const {
    const size_t row = static_cast<size_t>(width_) * 4;
    out.resize(row * static_cast<size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first.
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in; with a height of 5, rows 0 and 4, then 1 and 3, while the
    // middle one stays.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = out.data() + static_cast<size_t>(y) * row;
        uint8_t* b = out.data() + static_cast<size_t>(height_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

}  // namespace engine::gl
