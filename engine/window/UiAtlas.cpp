/*
 * Packs small pictures into one square texture and hands back where their texture coordinates land
 * in it. Place is the way in: it finds the picture's slot by id, reserves one through Allocate if
 * there is none, makes the texture on first need, and calls Upload when the stored version differs
 * from the picture's. Shelves are only added or filled, so the room of a dropped slot is not used
 * again.
 */
#include "engine/window/UiAtlas.h"

#include "engine/window/Gl.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Texture2D.h"
#include "engine/window/GpuCache.h"
#include "engine/window/RenderTarget.h"

namespace engine::gl {

UiAtlas::~UiAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// Reserves room on a shelf, border included. A 30x30 picture needs 32x32: a shelf 40 high takes it
// (128 >= 120), one 44 high does not (128 < 132), which keeps less than about a quarter of a
// shelf's height wasted.
bool UiAtlas::Allocate(int width, int height, Slot& slot) {
    const int w = width + 2, h = height + 2;  // with the border
    // The first shelf tall enough, not much taller, with room left; else a new shelf on top.
    for (Shelf& shelf : shelves_) {
        if (h <= shelf.height && h * 4 >= shelf.height * 3 && shelf.used + w <= kSize) {
            slot = {shelf.used + 1, shelf.y + 1, width, height, 0};
            shelf.used += w;
            return true;
        }
    }
    // Shelves are stacked without gaps, so the end of the last one is the first free row.
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (top + h > kSize || w > kSize) return false;
    shelves_.push_back({top, h, w});
    slot = {1, top + 1, width, height, 0};
    return true;
}

void UiAtlas::Upload(const Texture2D& picture, const Slot& slot) {
    const int w = slot.width + 2, h = slot.height + 2;
    staging_.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const uint8_t* src = PaintedPixels(picture).data();
    for (int y = 0; y < h; ++y) {
        // Clamping repeats the edge rows in the border: for a height of 3, staging rows 0 to 4
        // read picture rows 0, 0, 1, 2, 2.
        const int sy = std::clamp(y - 1, 0, slot.height - 1);
        uint8_t* row = &staging_[static_cast<size_t>(y) * static_cast<size_t>(w) * 4];
        const uint8_t* from = src + static_cast<size_t>(sy) * static_cast<size_t>(slot.width) * 4;
        std::memcpy(row + 4, from, static_cast<size_t>(slot.width) * 4);
        std::memcpy(row, from, 4);
        std::memcpy(row + static_cast<size_t>(w - 1) * 4, from + static_cast<size_t>(slot.width - 1) * 4, 4);
    }
    const UploadTimer timed;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The slot marks the picture's own first pixel, so the bordered block starts one pixel before
    // it.
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x - 1, slot.y - 1, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                    staging_.data());
}

bool UiAtlas::Place(const Texture2D& picture, UiPlacement& out) {
    // Cleared first, so that a refusal below does not report the previous call's upload.
    uploadedLast_ = false;
    const int width = picture.width(), height = picture.height();
    if (width <= 0 || height <= 0 || width > kLargest || height > kLargest) return false;
    auto it = slots_.find(picture.id());
    if (it != slots_.end() && (it->second.width != width || it->second.height != height)) {
        slots_.erase(it);  // it grew: its old place is left unused
        it = slots_.end();
    }
    if (it == slots_.end()) {
        Slot slot;
        if (!Allocate(width, height, slot)) return false;
        it = slots_.emplace(picture.id(), slot).first;
    }
    Slot& slot = it->second;
    if (!texture_) {
        texture_ = NewLinearRgbaTexture(kSize, kSize);
        uploadedLast_ = true;
    }
    if (slot.version != picture.version()) {
        Upload(picture, slot);
        slot.version = picture.version();
        uploadedLast_ = true;
    }
    // A picture 64 wide at x 1 gets u0 = 1/1024 and su = 64/1024, so u = 1 lands on 65/1024, just
    // before its right border.
    constexpr float kInv = 1.0f / static_cast<float>(kSize);
    out = {texture_,
           static_cast<float>(slot.x) * kInv,
           static_cast<float>(slot.y) * kInv,
           static_cast<float>(width) * kInv,
           static_cast<float>(height) * kInv,
           true};
    return true;
}

}  // namespace engine::gl
