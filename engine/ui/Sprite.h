#pragma once
// A sprite: a rectangle of a texture, in pixels. A value: copy it freely; an empty sprite (no
// texture) means "none", and an image without a sprite draws a plain rectangle of its colour.
//
//   Sprite coin = Sprite::Create(atlas, Rect(0, 0, 64, 64));
//   image->SetSprite(coin);
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct Sprite {
    std::shared_ptr<Texture2D> texture;
    Rect rect;  // pixels of the texture, origin bottom-left
    std::string name;

    // The whole texture when `rect` is empty.
    static Sprite Create(std::shared_ptr<Texture2D> texture, Rect rect = {}, std::string name = {});

    bool valid() const { return texture != nullptr; }
    explicit operator bool() const { return valid(); }
    // Texture coordinates of the rectangle, 0..1.
    Rect uvRect() const;
    float aspect() const { return rect.height > 0 ? rect.width / rect.height : 1.0f; }

    bool operator==(const Sprite& o) const {
        return texture == o.texture && rect.x == o.rect.x && rect.y == o.rect.y &&
               rect.width == o.rect.width && rect.height == o.rect.height;
    }
    bool operator!=(const Sprite& o) const { return !(*this == o); }
};

// The sprites a text label draws for its "<sprite=N>" tags, N counted from 0.
struct SpriteSheet {
    std::vector<Sprite> sprites;
    const Sprite* Get(int index) const {
        return index >= 0 && index < static_cast<int>(sprites.size()) ? &sprites[static_cast<size_t>(index)]
                                                                      : nullptr;
    }
};

}  // namespace engine
