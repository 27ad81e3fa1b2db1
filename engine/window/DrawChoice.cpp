/*
 * Works out what share of the screen's size the 3D view is drawn at, and puts the drawing settings
 * into words.
 */
#include "engine/window/DrawChoice.h"

#include <cmath>
#include <cstdio>

namespace engine::gl {

float DrawChoice::ViewScale(int w, int h) const {
    // Zero, a negative number or anything from 1 up means full size.
    float s = renderScale > 0.0f && renderScale < 1.0f ? renderScale : 1.0f;
    const double pixels = static_cast<double>(w) * static_cast<double>(h) * s * s;
    // The limit is on area, so a side shrinks by the square root: 1080 x 1920 at scale 1 has four
    // times the pixels allowed, which gives 0.5.
    if (limitViewPixels && pixels > kViewPixels) s *= static_cast<float>(std::sqrt(kViewPixels / pixels));
    return s;
}

std::string DrawChoice::Describe() const {
    char text[120];
    const std::string aa = samples > 1 ? std::to_string(samples) + "x multisampling" : "no multisampling";
    if (limitViewPixels)
        std::snprintf(text, sizeof text, "%s, 3D view at %.2f of the screen, at most 540 x 960 pixels",
                      aa.c_str(), static_cast<double>(renderScale));
    else
        std::snprintf(text, sizeof text, "%s, 3D view at %.2f of the screen", aa.c_str(),
                      static_cast<double>(renderScale));
    std::string out = text;
    if (pixelUpscale) out += ", scaled up by whole pixels when it is an exact part of it";
    return out;
}

}  // namespace engine::gl
