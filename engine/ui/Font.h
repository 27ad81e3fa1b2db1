#pragma once
// A typeface read with FreeType. Layout uses the font's own design metrics (unhinted, scaled
// linearly with the size), so text is laid out the same headless and in the window, at any screen
// size. Glyph pictures for drawing are made on demand into the font's atlas texture.
//
//   auto bold = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
//   text->SetFont(Font::DefaultBold());
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Font {
  public:
    // Metrics of one glyph, in units of the font size (multiply by the size in pixels).
    struct GlyphMetrics {
        float advance = 0.0f;
    };
    // A glyph's picture in the atlas, for drawing at `pixelSize`.
    struct GlyphImage {
        Rect atlasRect;       // pixels of the atlas (its size can grow, so not 0..1)
        float left = 0.0f;    // from the pen to the picture's left edge, in units of the size
        float bottom = 0.0f;  // from the baseline up to the picture's bottom edge, in units of the size
        float width = 0.0f, height = 0.0f;  // in units of the size
        bool empty = true;                  // a space: nothing to draw
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // nullptr (with `error` set) when the file cannot be read as a font.
    static std::shared_ptr<Font> Load(const std::string& path, std::string* error = nullptr);
    // DejaVu Sans and DejaVu Sans Bold from the content folder's fonts/. When the file is missing, an error
    // is logged once and a fixed-width stand-in with the same metrics everywhere is used.
    static const std::shared_ptr<Font>& Default();
    static const std::shared_ptr<Font>& DefaultBold();

    const std::string& name() const { return name_; }
    bool isStandIn() const { return face_ == nullptr; }
    // Line metrics in units of the size: ascender above the baseline (positive), descender below
    // (negative) and the distance between baselines.
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }
    float lineHeight() const { return lineHeight_; }

    const GlyphMetrics& Metrics(uint32_t codepoint);
    // Rasterises the glyph at `pixelSize` (once) into the atlas.
    const GlyphImage& Image(uint32_t codepoint, int pixelSize);
    const std::shared_ptr<Texture2D>& atlas() const { return atlas_; }
    // Counts the times any font's atlas grew; texture coordinates taken before a growth are stale.
    static unsigned atlasGrowths();

  private:
    Font() = default;
    static std::shared_ptr<Font> StandIn(std::string name);

    std::string name_;
    void* face_ = nullptr;  // FT_Face
    float ascender_ = 0.8f, descender_ = -0.2f, lineHeight_ = 1.2f;
    std::unordered_map<uint32_t, GlyphMetrics> metrics_;
    std::unordered_map<uint64_t, GlyphImage> images_;
    std::shared_ptr<Texture2D> atlas_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

}  // namespace engine
