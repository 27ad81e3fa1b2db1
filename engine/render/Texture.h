#pragma once
// An image in memory, 8-bit RGBA, rows from the bottom up (as texture coordinates run). Shared
// between materials through std::shared_ptr; the drawing backend uploads it on first use and again
// after every change.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
public:
    // A width x height image filled with `fill`.
    Texture(int width, int height, Color fill = Color::white());
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int width() const { return width_; }
    int height() const { return height_; }
    // Outside the image: the nearest edge pixel.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    // Four bytes per pixel, row after row from the bottom.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Marks the image changed after SetPixel calls (one upload for many pixels).
    void Apply() { ++version_; }

    uint64_t id() const { return id_; }
    unsigned version() const { return version_; }

    // A two-colour checker board of `cells` x `cells` squares.
    static std::shared_ptr<Texture> Checker(int size, int cells, Color a, Color b);

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
    uint64_t id_;
    unsigned version_ = 0;
};

}  // namespace engine
