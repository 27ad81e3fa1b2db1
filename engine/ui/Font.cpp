#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {

// Shipped in the content folder (cut to the characters the game uses), the same on every platform.
constexpr const char* kDefaultFile = "fonts/DejaVuSans.ttf";
constexpr const char* kDefaultBoldFile = "fonts/DejaVuSans-Bold.ttf";
constexpr int kAtlasSize = 512;
// Stand-in metrics when no font file could be read: a plain fixed-width face.
constexpr float kStandInAdvance = 0.6f;

// Started on first use. A failed start is remembered as null and not tried again; Load then
// reports it.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

FT_Face Face(void* f) {
    return static_cast<FT_Face>(f);
}

unsigned growths = 0;

std::shared_ptr<Font> LoadOrStandIn(const char* file, const char* what) {
    const std::string path = Application::contentPath() + "/" + file;
    std::string error;
    if (auto f = Font::Load(path, &error)) return f;
    // A content folder of its own may hold only design data: the shipped fonts then.
    std::string shippedError;
    if (auto f = Font::Load(std::string(SIXER_SOURCE_CONTENT_DIR) + "/" + file, &shippedError)) return f;
    Debug::LogError(std::string("The ") + what + " font could not be read (" + error +
                    "); text is laid out with a fixed-width stand-in and not drawn.");
    return nullptr;
}

}  // namespace

Font::~Font() {
    if (face_) FT_Done_Face(Face(face_));
}

std::shared_ptr<Font> Font::Load(const std::string& path, std::string* error) {
    FT_Library lib = Library();
    if (!lib) {
        if (error) *error = "FreeType could not start";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0 || !face) {
        if (error) *error = "cannot read " + path;
        return nullptr;
    }
    // Design metrics need a scalable face, and the em size is a divisor here and in Metrics. No
    // Font owns the face yet, so it is released by hand.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        if (error) *error = path + " is not a scalable font";
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->name_ = std::string(face->family_name ? face->family_name : "font") +
                  (face->style_name ? std::string(" ") + face->style_name : std::string());
    font->face_ = face;
    // An ascender of 1536 in an em of 2048 becomes 0.75, or 30 pixels at size 40.
    const float em = static_cast<float>(face->units_per_EM);
    font->ascender_ = static_cast<float>(face->ascender) / em;
    font->descender_ = static_cast<float>(face->descender) / em;
    font->lineHeight_ = static_cast<float>(face->height) / em;
    font->atlas_ = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize, Color(1, 1, 1, 0));
    font->atlas_->name = font->name_ + " atlas";
    return font;
}

// With no face, Metrics answers 0.6 for every character (12 pixels at size 20) and Image gives
// empty glyphs. The tiny atlas keeps atlas() from being null.
std::shared_ptr<Font> Font::StandIn(std::string name) {
    std::shared_ptr<Font> font(new Font());
    font->name_ = std::move(name);
    font->atlas_ = std::make_shared<Texture2D>(1, 1, Color(1, 1, 1, 0));
    return font;
}

const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> font = [] {
        auto f = LoadOrStandIn(kDefaultFile, "default");
        return f ? f : StandIn("stand-in");
    }();
    return font;
}

const std::shared_ptr<Font>& Font::DefaultBold() {
    static const std::shared_ptr<Font> font = [] {
        auto f = LoadOrStandIn(kDefaultBoldFile, "default bold");
        return f ? f : StandIn("stand-in bold");
    }();
    return font;
}

unsigned Font::atlasGrowths() {
    return growths;
}

const Font::GlyphMetrics& Font::Metrics(uint32_t codepoint) {
    auto it = metrics_.find(codepoint);
    if (it != metrics_.end()) return it->second;
    GlyphMetrics m;
    m.advance = kStandInAdvance;
    if (FT_Face face = Face(face_)) {
        // A character the font lacks gives index 0, the missing-glyph shape, whose advance is then
        // used.
        const FT_UInt index = FT_Get_Char_Index(face, codepoint);
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
            m.advance =
                static_cast<float>(face->glyph->metrics.horiAdvance) / static_cast<float>(face->units_per_EM);
    }
    // References to unordered_map elements survive later insertions, so callers may hold on to the
    // result.
    return metrics_.emplace(codepoint, m).first->second;
}

const Font::GlyphImage& Font::Image(uint32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    // The clamped size fits in the low 16 bits: character 65 at size 32 gives 65 * 65536 + 32 =
    // 4259872.
    const uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize);
    auto it = images_.find(key);
    if (it != images_.end()) return it->second;
    GlyphImage g;
    FT_Face face = Face(face_);
    if (face && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0 &&
        FT_Load_Char(face, codepoint, FT_LOAD_RENDER) == 0) {
        const FT_Bitmap& bm = face->glyph->bitmap;
        const int w = static_cast<int>(bm.width);
        const int h = static_cast<int>(bm.rows);
        if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // Shelf packing with a pixel of air around each glyph; the atlas grows upwards.
            if (shelfX_ + w + 1 > atlas_->width()) {
                // With shelfX_ at 490 in an atlas 512 wide, a glyph 22 wide needs 513 and opens a
                // new shelf above the tallest glyph of this one.
                shelfX_ = 1;
                shelfY_ += shelfHeight_ + 1;
                shelfHeight_ = 0;
            }
            // A glyph wider than the atlas less its two margin pixels stays empty; height has no
            // such limit, as the atlas grows.
            if (w + 2 <= atlas_->width()) {
                while (shelfY_ + h + 1 > atlas_->height()) {
                    // Pixel rectangles keep their numbers, but normalised ones change: y 256 was
                    // 0.5 of 512 and is 0.25 of 1024.
                    atlas_->Resize(atlas_->width(), atlas_->height() * 2);
                    ++growths;
                }
                std::vector<uint8_t> block(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
                for (int row = 0; row < h; ++row) {
                    // FreeType rows run top-down; the texture's run bottom-up.
                    const unsigned char* src = bm.buffer + static_cast<long>(row) * bm.pitch;
                    uint8_t* dst = &block[static_cast<size_t>(h - 1 - row) * static_cast<size_t>(w) * 4];
                    for (int col = 0; col < w; ++col) {
                        // The colour is white throughout, as in the atlas's first fill; only alpha
                        // carries the shape.
                        dst[col * 4 + 0] = 255;
                        dst[col * 4 + 1] = 255;
                        dst[col * 4 + 2] = 255;
                        dst[col * 4 + 3] = src[col];
                    }
                }
                atlas_->SetPixelBlock(shelfX_, shelfY_, w, h, block.data());
                atlas_->Apply();
                const float size = static_cast<float>(pixelSize);
                g.atlasRect = Rect(static_cast<float>(shelfX_), static_cast<float>(shelfY_),
                                   static_cast<float>(w), static_cast<float>(h));
                g.left = static_cast<float>(face->glyph->bitmap_left) / size;
                // With a top of 24, a height of 30 and size 32 this is -0.1875: the glyph reaches
                // below the baseline.
                g.bottom = static_cast<float>(face->glyph->bitmap_top - h) / size;
                g.width = static_cast<float>(w) / size;
                g.height = static_cast<float>(h) / size;
                g.empty = false;
                shelfX_ += w + 1;
                shelfHeight_ = std::max(shelfHeight_, h);
            }
        }
    }
    // Spaces and failed glyphs are cached as empty too, so they are not rendered again.
    return images_.emplace(key, g).first->second;
}

}  // namespace engine
