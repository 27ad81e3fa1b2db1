/*
 * Builds sprites and converts their pixel rectangles to texture fractions.
 */
#include "engine/ui/Sprite.h"

namespace engine {

Sprite Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, std::string name) {
    Sprite s;
    if (texture && (rect.width <= 0.0f || rect.height <= 0.0f))
        rect = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    s.texture = std::move(texture);
    s.rect = rect;
    s.name = std::move(name);
    return s;
}

Rect Sprite::uvRect() const {
    // Avoids dividing by zero. Otherwise, a 64x64 rectangle at (64, 0) in a 256x128 texture gives
    // (0.25, 0, 0.25, 0.5).
    if (!texture || texture->width() == 0 || texture->height() == 0) return Rect(0, 0, 1, 1);
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    return Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
}

}  // namespace engine
