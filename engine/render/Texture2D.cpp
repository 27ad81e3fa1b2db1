/*
 * Stores an RGBA8 picture whose pixels come from a fill colour, a byte vector or a paint function
 * that runs late. Methods that need the existing pixels call Paint first while paint_ is still
 * set; SetPixels drops it instead. SetPixels and Resize bump the version themselves, but after
 * SetPixel or SetPixelBlock the caller has to call Apply.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
uint64_t NextId() {
    // Ids start at 1, and the atomic counter keeps them distinct when textures are made on several
    // threads.
    static std::atomic<uint64_t> next{1};
    return next++;
}
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Texture2D::Texture2D(int width, int height, const Color& fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), id_(NextId()) {
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    const uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], px, 4);
}

// The delegated constructor allocates a clear picture first; SetPixels then replaces it, and its
// Apply takes the version from 1 to 2.
Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgba) : Texture2D(width, height) {
    SetPixels(std::move(rgba));
}

// The pixels are made when painted: a picture never drawn holds no memory for them.
Texture2D::Texture2D(int width, int height, std::function<void(std::vector<uint8_t>&)> paint)
    : paint_(std::move(paint)), width_(std::max(width, 0)), height_(std::max(height, 0)), id_(NextId()) {}

size_t Texture2D::ByteCount() const {
    return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
}

// Const because reads trigger it, which is why paint_ and pixels_ are mutable: a first read writes
// to the object. The version stays as it was.
void Texture2D::Paint() const {
    auto paint = std::move(paint_);
    // A moved-from std::function is in an unspecified state, so it is cleared explicitly; the
    // paint_ tests in the other methods rely on this to paint only once.
    paint_ = nullptr;
    std::vector<uint8_t> rgba(ByteCount(), 0);
    paint(rgba);
    // The painter can resize the vector it is given. A wrong length is discarded for clear pixels,
    // since the index arithmetic counts on exactly ByteCount() bytes.
    if (rgba.size() == ByteCount())
        pixels_ = std::move(rgba);
    else
        pixels_.assign(ByteCount(), 0);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (paint_) Paint();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (paint_) Paint();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture2D::SetPixels(std::vector<uint8_t> rgba) {
    // A pending paint is dropped without running; left set, it would overwrite the new pixels on
    // the next read.
    paint_ = nullptr;
    if (rgba.size() != ByteCount()) {
        pixels_.assign(ByteCount(), 0);
    } else {
        pixels_ = std::move(rgba);
    }
    Apply();
}

// Clips pixel by pixel, while the source offset still counts the skipped ones: a block placed at x
// = -1 loses its column 0, and its column 1 lands at x = 0.
void Texture2D::SetPixelBlock(int x, int y, int blockWidth, int blockHeight, const uint8_t* rgba) {
    if (paint_) Paint();
    for (int row = 0; row < blockHeight; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= height_) continue;
        for (int col = 0; col < blockWidth; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= width_) continue;
            std::memcpy(
                &pixels_[(static_cast<size_t>(ty) * static_cast<size_t>(width_) + static_cast<size_t>(tx)) *
                         4],
                rgba +
                    (static_cast<size_t>(row) * static_cast<size_t>(blockWidth) + static_cast<size_t>(col)) *
                        4,
                4);
        }
    }
}

void Texture2D::Resize(int width, int height) {
    // Has to come before the size changes, as Paint sizes its buffer from width_ and height_.
    if (paint_) Paint();
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<uint8_t> next(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // Rows are copied one at a time because their lengths differ: going from 4 x 4 to 8 x 2 copies
    // 16 bytes for each of 2 rows, and the right half stays clear.
    const int w = std::min(width, width_);
    for (int y = 0; y < std::min(height, height_); ++y)
        std::memcpy(&next[static_cast<size_t>(y) * static_cast<size_t>(width) * 4],
                    &pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) * 4],
                    static_cast<size_t>(w) * 4);
    pixels_ = std::move(next);
    width_ = width;
    height_ = height;
    Apply();
}

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1, Color::white());
        t->name = "white";
        return t;
    }();
    return white;
}

std::shared_ptr<Texture2D> Texture2D::Checker(int size, int cells, Color a, Color b) {
    auto t = std::make_shared<Texture2D>(size, size);
    t->name = "Checker";
    // At least 1, so that x / cell can't divide by zero when there are more cells than pixels.
    const int cell = std::max(1, size / std::max(cells, 1));
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) t->SetPixel(x, y, ((x / cell + y / cell) % 2) ? b : a);
    t->Apply();
    return t;
}

}  // namespace engine
