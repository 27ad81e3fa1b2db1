/*
 * Fits the largest centred rectangle of a given aspect into a window and turns window positions
 * into positions inside it.
 */
#include "engine/window/Letterbox.h"

#include <cmath>

namespace engine {

Rect Letterbox::Fit(int windowWidth, int windowHeight, float aspect) {
    const float w = static_cast<float>(windowWidth < 1 ? 1 : windowWidth);
    const float h = static_cast<float>(windowHeight < 1 ? 1 : windowHeight);
    float gw = w, gh = h;
    // A 1000x800 window at 9:16 is too wide: 800 * 0.5625 gives a width of 450, placed at x = 275.
    if (w / h > aspect)
        gw = std::round(h * aspect);  // too wide: bars left and right
    else
        gh = std::round(w / aspect);  // too tall: bars above and below
    if (gw < 1) gw = 1;
    if (gh < 1) gh = 1;
    return {std::floor((w - gw) * 0.5f), std::floor((h - gh) * 0.5f), gw, gh};
}

Vector2 Letterbox::ToGame(const Rect& game, int windowHeight, Vector2 p, bool* inside) {
    const Vector2 g(p.x - game.x, static_cast<float>(windowHeight) - p.y - game.y);
    if (inside) *inside = g.x >= 0 && g.y >= 0 && g.x < game.width && g.y < game.height;
    return g;
}

}  // namespace engine
