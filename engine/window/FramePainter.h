#pragma once
// Everything that draws a window's frame: the world, the particles and the UI, with the 3D view
// drawn straight into the window or through an off-screen target when it is multisampled or
// scaled. The window runner and the drawing benchmark draw through it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/window/DrawChoice.h"
#include "engine/window/ParticleRenderer.h"
#include "engine/window/RenderTarget.h"
#include "engine/window/UiRenderer.h"
#include "engine/window/WorldRenderer.h"

namespace engine::gl {

class FramePainter {
  public:
    explicit FramePainter(DrawChoice choice) : choice_(choice) {}

    // Compiles the shaders; false with the reason.
    bool Init(std::string& error);
    // For a game screen of w x h pixels: remakes the view's target when its size changes.
    void Fit(int width, int height);
    // Draws the frame into the bound framebuffer (fbW x fbH, black bars), the screen's lower-left
    // corner at (x, y).
    void Draw(World& world, int framebufferWidth, int framebufferHeight, int x, int y);
    // Draws the frame again off screen, without bars, and reads it (RGBA, rows from the top).
    bool Capture(World& world, std::vector<uint8_t>& pixels, std::string& error);

    int width() const { return width_; }
    int height() const { return height_; }
    const DrawChoice& choice() const { return choice_; }
    bool drawsThroughView() const { return useView_; }
    // What the drawing keeps in the driver: meshes, textures, the shadow map, the UI's vertices
    // and the off-screen targets.
    long long uploadedBytes() const;
    WorldRenderer& world() { return renderer_; }
    UiRenderer& ui() { return ui_; }

  private:
    FrameLayout Layout(int framebufferWidth, int framebufferHeight, int x, int y);

    DrawChoice choice_;
    WorldRenderer renderer_;
    ParticleRenderer particles_;
    UiRenderer ui_;
    RenderTarget view_, shot_;
    bool useView_ = false;
    bool firstFrame_ = true;
    bool drawnUnderCover_ = false;  // the view once under a screen that hides it
    int width_ = 0, height_ = 0;
};

}  // namespace engine::gl
