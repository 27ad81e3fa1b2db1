/*
 * Turns a screen size into one canvas scale, with 1 for unusable sizes.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constantScale_ > 0.0f ? constantScale_ : 1.0f;
    if (screenWidth <= 0 || screenHeight <= 0 || reference_.x <= 0.0f || reference_.y <= 0.0f) return 1.0f;
    const float logWidth = std::log2(static_cast<float>(screenWidth) / reference_.x);
    const float logHeight = std::log2(static_cast<float>(screenHeight) / reference_.y);
    // For a 1080x1920 reference, a 2160x1920 screen gives logs 1 and 0; match 0.5 yields about
    // 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

}  // namespace engine
