#pragma once
// The round's code-made pictures: item icons (coloured and white), the coin, and the feedback
// words drawn in a blocky pixel font.
#include <memory>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/ui/Sprite.h"

namespace content {

enum class IconShape { Bat, Ball, Avatar };

// A 64 x 64 icon of `shape` in `color` (white icons pass white).
engine::Sprite MakeIcon(IconShape shape, const engine::Color& color, const engine::Color& accent);
// `word` in capitals, letters A-Z, '!' and ' ', outlined, as one sprite.
engine::Sprite MakeWord(std::string_view word, const engine::Color& fill, const engine::Color& outline);

}  // namespace content
