#pragma once
// How a surface looks: a colour that tints it and, optionally, a texture. A renderer holds its own
// materials by value, so recolouring one renderer leaves the others alone; textures are shared.
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct Material {
    std::string name;
    Color color = Color::white();
    std::shared_ptr<Texture2D> mainTexture;  // none: plain colour
    Vector2 mainTextureScale = Vector2::one();
    Vector2 mainTextureOffset = Vector2::zero();
    // Unlit surfaces ignore the light and the shadows (sky props, effects).
    bool unlit = false;

    Material() = default;
    explicit Material(Color c, std::shared_ptr<Texture2D> texture = nullptr)
        : color(c), mainTexture(std::move(texture)) {}
    // Drawn blended, after the opaque surfaces, when the colour is not fully opaque.
    bool transparent() const { return color.a < 1.0f; }
};

}  // namespace engine
