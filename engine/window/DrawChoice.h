#pragma once
// How a window's frames are drawn: the multisampling of the 3D view and the share of the screen's
// pixels it is drawn at (the UI is always drawn at full size).
#include <string>

namespace engine::gl {

struct DrawChoice {
    int samples = 0;           // 0 or 1: none
    float renderScale = 1.0f;  // of the screen's width and height
    // Also scale the view down so it has no more pixels than kViewPixels (software renderers).
    bool limitViewPixels = false;
    static constexpr int kViewPixels = 540 * 960;
    int shadowMapSize = 2048;
    float shadowDistance = 0.0f;  // 0: the scene's
    bool oneShadowTap = false;
    bool perVertexLight = false;
    // A view of exactly a half (a third...) of the screen scaled up by repeating its pixels.
    bool pixelUpscale = false;

    // The scale the 3D view of a screen of w x h pixels is drawn at.
    float ViewScale(int w, int h) const;
    std::string Describe() const;
};

}  // namespace engine::gl
