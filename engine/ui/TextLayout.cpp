#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace engine {

namespace {

constexpr uint32_t kSpace = 0x20;
constexpr uint32_t kNewline = 0x0A;

// "<sprite=N>" at `i`: the index N and the tag's length; false for anything else.
bool ParseSpriteTag(std::string_view text, size_t i, int& index, size_t& length) {
    constexpr std::string_view kOpen = "<sprite=";
    // compare clips its range at the end of the text, so a tag cut short there simply does not
    // match.
    if (text.compare(i, kOpen.size(), kOpen) != 0) return false;
    size_t j = i + kOpen.size();
    int value = 0;
    const size_t digits = j;
    // At most six digits are read, so value cannot exceed 999999 or overflow. A seventh digit then
    // stands where '>' is expected, the tag is refused and its characters are laid out as plain
    // text.
    while (j < text.size() && text[j] >= '0' && text[j] <= '9' && j - digits < 6)
        value = value * 10 + (text[j++] - '0');
    if (j == digits || j >= text.size() || text[j] != '>') return false;
    index = value;
    length = j + 1 - i;
    return true;
}

}  // namespace

// The caller must pass i below text.size(), as the first byte is read unchecked. Every path moves
// i forward by at least one byte, so a loop over broken text still ends.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    int extra = 0;
    uint32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        // A continuation byte without a lead, or a byte from 0xF8 up: skip just this one.
        ++i;
        return 0xFFFD;
    }
    // The sequence would run past the end, so one U+FFFD stands for whatever is left.
    if (i + static_cast<size_t>(extra) >= text.size()) {
        i = text.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Skip only the bytes accepted so far. The offending byte may begin a character of its
            // own, and the next call reads it.
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: for C3 A9, cp starts as 3 and becomes (3 << 6) |
        // 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

namespace {

// The top of a block of text `blockHeight` high in `rect`, by the vertical part of the alignment.
float BlockTop(TextAnchor alignment, const Rect& rect, float blockHeight) {
    switch (alignment) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return rect.center().y + blockHeight * 0.5f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return rect.yMin() + blockHeight;
        default:
            return rect.yMax();
    }
}

// The left end of a line `width` wide in `rect`, by the horizontal part of the alignment.
float LineLeft(TextAnchor alignment, const Rect& rect, float width) {
    switch (alignment) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return rect.center().x - width * 0.5f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return rect.xMax() - width;
        default:
            return rect.xMin();
    }
}

bool IsSpace(const TextElement& e) {
    return e.kind == TextElement::Kind::Glyph && e.codepoint == kSpace;
}

}  // namespace

void TextLayout::Build(std::string_view text, const TextSettings& settings, const Rect& rect) {
    elements.clear();
    lines_.clear();
    lineCount = 0;
    preferredWidth = 0.0f;
    preferredHeight = 0.0f;
    Font& font = settings.font ? *settings.font : *Font::Default();
    const float size = settings.fontSize > 0.0f ? settings.fontSize : 0.0f;
    const float ascender = font.ascender() * size;
    const float descender = font.descender() * size;
    const float lineStep = font.lineHeight() * size * settings.lineSpacing;

    BreakLines(text, settings, font, size, settings.wrap && rect.width > 0.0f, rect.width);
    MeasureLines();
    lineCount = static_cast<int>(lines_.size());
    const float blockHeight = ascender - descender + lineStep * static_cast<float>(lineCount - 1);
    preferredHeight = text.empty() ? 0.0f : blockHeight;
    PlaceLines(settings.alignment, rect, BlockTop(settings.alignment, rect, blockHeight), ascender, descender,
               lineStep, size);
    // The spaces were kept for breaking and measuring only.
    elements.erase(std::remove_if(elements.begin(), elements.end(), IsSpace), elements.end());
}

// Elements with x relative to their line, spaces kept (as Glyph kSpace) for breaking; a word that
// would cross `width` moves to a new line when `wrap` says so.
void TextLayout::BreakLines(std::string_view text, const TextSettings& settings, Font& font, float size,
                            bool wrap, float width) {
    float pen = 0.0f;
    size_t lastSpace = SIZE_MAX;  // element index of the last space on this line
    lines_.push_back({0, 0.0f});
    const auto newLine = [&](size_t first) {
        lines_.push_back({first, 0.0f});
        lastSpace = SIZE_MAX;
    };
    size_t i = 0;
    while (i < text.size()) {
        TextElement e;
        e.line = static_cast<int>(lines_.size()) - 1;
        float advance = 0.0f;
        int spriteIndex = 0;
        size_t tagLength = 0;
        if (text[i] == '<' && ParseSpriteTag(text, i, spriteIndex, tagLength)) {
            i += tagLength;
            const Sprite* s = settings.spriteSheet ? settings.spriteSheet->Get(spriteIndex) : nullptr;
            if (!s) continue;
            e.kind = TextElement::Kind::Sprite;
            e.spriteIndex = spriteIndex;
            advance = size * s->aspect();
        } else {
            const uint32_t cp = NextCodepoint(text, i);
            if (cp == '\r') continue;
            if (cp == kNewline) {
                newLine(elements.size());
                pen = 0.0f;
                continue;
            }
            e.codepoint = cp == '\t' ? kSpace : cp;
            advance = font.Metrics(e.codepoint).advance * size;
        }
        const bool isSpace = IsSpace(e);
        if (wrap && !isSpace && pen > 0.0f && pen + advance > width + 1e-3f) {
            const size_t lineFirst = lines_.back().first;
            if (lastSpace != SIZE_MAX && lastSpace >= lineFirst) {
                // Move the word after the last space to a new line.
                const size_t wordFirst = lastSpace + 1;
                const float shift = elements[lastSpace].box.x + elements[lastSpace].box.width;
                newLine(wordFirst);
                for (size_t k = wordFirst; k < elements.size(); ++k) {
                    elements[k].box.x -= shift;
                    elements[k].line = static_cast<int>(lines_.size()) - 1;
                }
                pen -= shift;
            } else {
                newLine(elements.size());
                pen = 0.0f;
            }
            e.line = static_cast<int>(lines_.size()) - 1;
        }
        e.box = Rect(pen, 0.0f, advance, 0.0f);
        if (isSpace) lastSpace = elements.size();
        elements.push_back(e);
        pen += advance;
    }
}

// Line widths, without the spaces at either end.
void TextLayout::MeasureLines() {
    for (size_t l = 0; l < lines_.size(); ++l) {
        const size_t first = lines_[l].first;
        const size_t end = l + 1 < lines_.size() ? lines_[l + 1].first : elements.size();
        // Leading spaces count (they were typed); trailing ones do not.
        float width = 0.0f;
        for (size_t k = first; k < end; ++k) {
            const TextElement& e = elements[k];
            if (IsSpace(e)) continue;
            width = e.box.x + e.box.width;
        }
        lines_[l].width = width;
        preferredWidth = std::max(preferredWidth, lines_[l].width);
    }
}

// Each line's elements at their place in `rect`, the first line's top at `top`.
void TextLayout::PlaceLines(TextAnchor alignment, const Rect& rect, float top, float ascender,
                            float descender, float lineStep, float size) {
    for (size_t l = 0; l < lines_.size(); ++l) {
        const float x = LineLeft(alignment, rect, lines_[l].width);
        const float baseline = top - ascender - lineStep * static_cast<float>(l);
        const size_t end = l + 1 < lines_.size() ? lines_[l + 1].first : elements.size();
        for (size_t k = lines_[l].first; k < end; ++k) {
            TextElement& e = elements[k];
            e.box.x += x;
            e.baseline = baseline;
            if (e.kind == TextElement::Kind::Sprite) {
                // An icon one font size high, sitting a little below the baseline like the letters.
                e.box.y = baseline + descender * 0.5f;
                e.box.height = size;
            } else {
                e.box.y = baseline + descender;
                e.box.height = ascender - descender;
            }
        }
    }
}

}  // namespace engine
