#pragma once
// Lays out a label's text in its rectangle: lines broken at explicit newlines and, with wrapping, at
// spaces (a word wider than the line is broken between letters), each line aligned, the block placed
// by the vertical alignment. "<sprite=N>" draws sprite N of the label's sprite sheet as an icon one
// font size high in the run of text; a tag naming a sprite the sheet lacks is left out.
//
// Positions are in the label's own space (origin at its pivot, y up), in canvas units.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextSettings {
    std::shared_ptr<Font> font;  // nullptr: the default font
    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;  // multiplies the font's line height
    const SpriteSheet* spriteSheet = nullptr;
};

// One visible piece of a laid-out text, in reading order.
struct TextElement {
    enum class Kind { Glyph, Sprite } kind = Kind::Glyph;
    uint32_t codepoint = 0;  // Glyph
    int spriteIndex = -1;    // Sprite
    int line = 0;
    // The pen box: from the pen position to the next along x, from the descender to the ascender
    // along y (for a sprite, the icon's own box).
    Rect box;
    float baseline = 0.0f;  // y of the line's baseline
};

struct TextLayout {
    std::vector<TextElement> elements;  // spaces are not elements
    int lineCount = 0;
    // Size the text needs: the widest line and the height of all lines.
    float preferredWidth = 0.0f;
    float preferredHeight = 0.0f;

    // Reuses the vectors, so laying out again does not allocate once warmed up.
    void Build(std::string_view text, const TextSettings& settings, const Rect& rect);

  private:
    struct Line {
        size_t first = 0;  // index into elements
        float width = 0.0f;
    };
    void BreakLines(std::string_view text, const TextSettings& settings, Font& font, float size, bool wrap,
                    float width);
    void MeasureLines();
    void PlaceLines(TextAnchor alignment, const Rect& rect, float top, float ascender, float descender,
                    float lineStep, float size);
    std::vector<Line> lines_;
};

// UTF-8 to code points; a broken sequence reads as U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& index);

}  // namespace engine
