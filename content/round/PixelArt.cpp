/*
 * Draws small icons and outlined words into textures from code. MakeIcon and MakeWord only fix the
 * size and wrap a drawing function in a texture; DrawIcon or DrawWord runs later, through the
 * callback that NewTexture installs, so whatever the callback uses is held by value. Pixel rows
 * count up from the bottom, while the letter patterns are stored top row first, and DrawWord turns
 * them over.
 */
#include "content/round/PixelArt.h"

#include <cmath>
#include <functional>
#include <vector>
#include <string>

#include "engine/ui/Texture2D.h"

namespace content {

namespace {

using engine::Color;
using engine::Texture2D;

// 5 x 7 capitals, top row first.
const char* Glyph(char c) {
    // Row r and column c sit at index r * 5 + c, so for 'T' row 1, column 2 is index 7. DrawWord
    // reads up to index 34 without a length check, so a pattern needs all 35 characters, trailing
    // spaces included.
    switch (c) {
        case 'A': return " ### #   ##   #######   ##   ##   #";
        case 'B': return "#### #   ##   ##### #   ##   ##### ";
        case 'C': return " ### #   ##    #    #    #   # ### ";
        case 'D': return "#### #   ##   ##   ##   ##   ##### ";
        case 'E': return "######    #    #### #    #    #####";
        case 'F': return "######    #    #### #    #    #    ";
        case 'G': return " ### #   ##    # ####   ##   # ####";
        case 'H': return "#   ##   ##   #######   ##   ##   #";
        case 'I': return " ###   #    #    #    #    #   ### ";
        case 'J': return "  ###   #    #    #    ##   # ##   ";
        case 'K': return "#   ##  # # #  ##   # #  #  # #   #";
        case 'L': return "#    #    #    #    #    #    #####";
        case 'M': return "#   ### ### # ##   ##   ##   ##   #";
        case 'N': return "#   ###  ## # ##  ###   ##   ##   #";
        case 'O': return " ### #   ##   ##   ##   ##   # ### ";
        case 'P': return "#### #   ##   ##### #    #    #    ";
        case 'Q': return " ### #   ##   ##   ## # ##  #  ## #";
        case 'R': return "#### #   ##   ##### # #  #  # #   #";
        case 'S': return " ####    #     ###     #    #####  ";
        case 'T': return "#####  #    #    #    #    #    #  ";
        case 'U': return "#   ##   ##   ##   ##   ##   # ### ";
        case 'V': return "#   ##   ##   ##   ##   # # #   #  ";
        case 'W': return "#   ##   ##   ##   ## # ### ###   #";
        case 'X': return "#   ##   # # #   #   # # #   ##   #";
        case 'Y': return "#   ##   # # #   #    #    #    #  ";
        case 'Z': return "#####    #   #   #   #   #    #####";
        case '!': return "  #    #    #    #    #         #  ";
        default: return "                                   ";
    }
}

// Painted when first drawn, so a headless run never pays: `draw` paints a clear picture.
std::shared_ptr<Texture2D> NewTexture(int w, int h, std::string name, std::function<void(Texture2D&)> draw) {
    // The callback can run after this call has returned, so it owns copies of the size and the
    // drawing function. It paints on a temporary canvas and hands over only the pixels.
    auto tex = std::make_shared<Texture2D>(w, h, [w, h, draw = std::move(draw)](std::vector<uint8_t>& rgba) {
        Texture2D canvas(w, h, Color::clear());
        draw(canvas);
        rgba = canvas.pixels();
    });
    tex->name = std::move(name);
    return tex;
}

// Tests pixel centres, hence the 0.5, and visits only pixels of the texture, so a circle may reach
// past the edge.
void Disc(Texture2D& t, float cx, float cy, float r, const Color& c) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            if (std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) <= r) t.SetPixel(x, y, c);
}

// x1 and y1 are exclusive, so neighbouring boxes can share an edge value without overlapping.
void Box(Texture2D& t, int x0, int y0, int x1, int y1, const Color& c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) t.SetPixel(x, y, c);
}

constexpr int kWordScale = 6;  // pixels per font dot
constexpr int kWordPad = 2;    // outline width in font dots

void DrawIcon(Texture2D& t, IconShape shape, const Color& color, const Color& accent) {
    Texture2D* tex = &t;
    switch (shape) {
        case IconShape::Bat:
            // A bat standing diagonally: blade and handle.
            for (int i = 0; i < 40; ++i) Box(*tex, 14 + i, 8 + i, 24 + i, 16 + i, color);
            // The handle lies wholly within the blade's upper end, so it has to be drawn after the
            // blade or it would vanish.
            for (int i = 0; i < 12; ++i) Box(*tex, 46 + i, 40 + i, 50 + i, 44 + i, accent);
            break;
        case IconShape::Ball:
            Disc(*tex, 32, 32, 24, color);
            // A wavy seam one pixel thick; the cast drops the fraction, so x = 10 gives 3.99, then
            // 3, and lands on row 35.
            for (int x = 10; x < 54; ++x) tex->SetPixel(x, 32 + static_cast<int>(std::sin(x * 0.15f) * 4), accent);
            break;
        case IconShape::Avatar:
            Disc(*tex, 32, 44, 12, accent);
            // Shoulders: the circle is 44 wide and runs off the bottom edge, and the box of the
            // same width squares off its lower half.
            Disc(*tex, 32, 12, 22, color);
            Box(*tex, 10, 0, 54, 12, color);
            break;
    }
}

void DrawWord(Texture2D& t, std::string_view word, const Color& fill, const Color& outline) {
    constexpr int kScale = kWordScale;
    constexpr int kPad = kWordPad;
    const int rows = 7 + 2 * kPad;
    Texture2D* tex = &t;
    auto dot = [&](int cx, int cy, const Color& c) {
        // cy counts from the top.
        Box(*tex, cx * kScale, (rows - 1 - cy) * kScale, (cx + 1) * kScale, (rows - cy) * kScale, c);
    };
    // All outlines come first. A dot's outline covers the eight cells around it, which in the same
    // letter may hold fill, so a single pass would paint over dots already filled.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < word.size(); ++i) {
            // Lower case is drawn as capitals. The cast to unsigned char is needed because toupper
            // is undefined for negative values. A character without a pattern leaves a blank of
            // full width.
            const char* g = Glyph(static_cast<char>(std::toupper(static_cast<unsigned char>(word[i]))));
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 5; ++c) {
                    if (g[r * 5 + c] != '#') continue;
                    // Letters advance by 6 dots, five for the pattern and one for the gap.
                    const int x = kPad + static_cast<int>(i) * 6 + c, y = kPad + r;
                    if (pass == 0) {
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) dot(x + dx, y + dy, outline);
                    } else {
                        dot(x, y, fill);
                    }
                }
        }
    }
}

}  // namespace

engine::Sprite MakeIcon(IconShape shape, const Color& color, const Color& accent) {
    auto tex = NewTexture(64, 64, "Icon", [shape, color, accent](Texture2D& t) { DrawIcon(t, shape, color, accent); });
    return engine::Sprite::Create(tex);
}


engine::Sprite MakeWord(std::string_view word, const Color& fill, const Color& outline) {
    // The last letter needs no gap, hence the -1. Three letters give 3 * 6 - 1 + 4 = 21 columns by
    // 11 rows, or 126 x 66 pixels; an empty word still gives a clear picture 3 columns wide.
    const int cols = static_cast<int>(word.size()) * 6 - 1 + 2 * kWordPad;
    const int rows = 7 + 2 * kWordPad;
    // The word is copied into a string for the callback, because the caller's view may no longer
    // be valid when the texture is painted.
    auto tex = NewTexture(cols * kWordScale, rows * kWordScale, std::string(word),
                          [text = std::string(word), fill, outline](Texture2D& t) { DrawWord(t, text, fill, outline); });
    return engine::Sprite::Create(tex);
}


}  // namespace content
