#pragma once
// The UI's small pictures (icons, code-made art, the glyph atlases) packed into one texture, so a
// screen of them goes to the driver in a few calls. Each picture keeps a one-pixel border copied
// from its edge, so filtering at its rim reads what a picture clamped to its edge would. A picture
// is uploaded when first drawn and again only when it changes; one that is too big, or that no
// longer fits, is drawn from a texture of its own.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class Texture2D;
}

namespace engine::gl {

// Where a picture's texture coordinates land: u' = u0 + u * su, v' = v0 + v * sv.
struct UiPlacement {
    unsigned texture = 0;
    float u0 = 0.0f, v0 = 0.0f, su = 1.0f, sv = 1.0f;
    bool inAtlas = false;
};

class UiAtlas {
  public:
    static constexpr int kSize = 1024;
    static constexpr int kLargest = 512;  // pictures wider or taller than this stay on their own

    UiAtlas() = default;
    ~UiAtlas();
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;

    // The picture's place in the atlas (uploading it if new or changed), or false when it stays out.
    bool Place(const Texture2D& picture, UiPlacement& out);
    // Whether the last Place uploaded (and so bound the atlas).
    bool uploadedLast() const { return uploadedLast_; }
    long long bytes() const { return texture_ ? static_cast<long long>(kSize) * kSize * 4 : 0; }

  private:
    struct Slot {
        int x = 0, y = 0, width = 0, height = 0;  // the picture's own pixels, inside its border
        unsigned version = 0;
    };
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    bool Allocate(int width, int height, Slot& slot);
    void Upload(const Texture2D& picture, const Slot& slot);

    unsigned texture_ = 0;
    std::unordered_map<uint64_t, Slot> slots_;
    std::vector<Shelf> shelves_;
    std::vector<uint8_t> staging_;
    bool uploadedLast_ = false;
};

}  // namespace engine::gl
