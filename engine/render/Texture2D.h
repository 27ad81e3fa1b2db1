#pragma once
// A picture in memory: RGBA8 pixels, row 0 at the bottom (as UV v = 0), for the UI's images and
// glyphs and for materials. Made by code or filled from a decoded file; a drawing backend uploads it
// and re-uploads when version() changes. Pixels outside the picture read as clear and ignore writes.
//
//   auto tex = std::make_shared<Texture2D>(64, 64, Color::white());
//   tex->SetPixel(3, 4, Color::red());
//   tex->Apply();
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

// How a material's texture is sampled; UI pictures are always drawn filtered and clamped to their
// edge, as they are drawn near their size and never tiled.
enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture2D {
  public:
    Texture2D(int width, int height, const Color& fill = Color::clear());
    // `rgba` holds width * height * 4 bytes, bottom row first; a wrong length gives a clear texture.
    Texture2D(int width, int height, std::vector<uint8_t> rgba);
    // Painted on first use of its pixels: `paint` gets the width * height * 4 bytes, all clear. A run
    // that never draws (headless) never pays for the picture.
    Texture2D(int width, int height, std::function<void(std::vector<uint8_t>&)> paint);
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const {
        if (paint_) Paint();
        return pixels_;
    }
    // Not painted yet (see the painting constructor).
    bool painted() const { return !paint_; }
    Color GetPixel(int x, int y) const;
    // Out-of-range pixels are ignored.
    void SetPixel(int x, int y, const Color& c);
    void SetPixels(std::vector<uint8_t> rgba);
    // Writes a block of pixels at (x, y); used by the font atlas.
    void SetPixelBlock(int x, int y, int blockWidth, int blockHeight, const uint8_t* rgba);
    // Marks the pixels changed so the backend uploads them again.
    void Apply() { ++version_; }
    // Grows the texture, keeping the pixels at the bottom-left.
    void Resize(int width, int height);

    // Identity and change counter for backend caches.
    uint64_t id() const { return id_; }
    unsigned version() const { return version_; }

    // A shared 1 x 1 opaque white texture, drawn by images without a sprite.
    static const std::shared_ptr<Texture2D>& whiteTexture();
    // A `size` x `size` board of `cells` x `cells` squares of `a` and `b`, `a` at the bottom-left.
    static std::shared_ptr<Texture2D> Checker(int size, int cells, Color a, Color b);

  private:
    void Paint() const;
    size_t ByteCount() const;

    mutable std::function<void(std::vector<uint8_t>&)> paint_;
    int width_ = 0;
    int height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    uint64_t id_;
    unsigned version_ = 1;
};

}  // namespace engine
