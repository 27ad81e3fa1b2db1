/*
 * Blends two colours, alpha included, with the weight held to 0..1, and formats a colour as text
 * with three decimals per channel.
 */
#include "engine/core/Color.h"

#include <cstdio>

#include "engine/core/Mathf.h"

namespace engine {

Color Color::Lerp(const Color& x, const Color& y, float t) {
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

std::string Color::ToString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
    return buf;
}

}  // namespace engine
