#pragma once
// Uploaded copies of meshes and textures, made on first use and renewed when the source changes
// (its version moves on). Entries whose source is gone are dropped by Sweep.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/window/UiAtlas.h"

namespace engine {
class Mesh;
class Texture2D;
}  // namespace engine

namespace engine::gl {

struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    unsigned version = 0;
    struct Range {
        int first = 0;  // index offset
        int count = 0;
    };
    std::vector<Range> subMeshes;
    long lastUsedFrame = 0;
    long long bytes = 0;
};

struct GpuTexture {
    unsigned id = 0;
    unsigned version = 0;
    long lastUsedFrame = 0;
    long long bytes = 0;
};

// Time spent since the process started handing meshes and pictures to the driver, and painting
// pictures made by code as they are first drawn, in milliseconds: the start-up's figures tell them
// apart from the driver compiling its shaders.
double UploadMilliseconds();
double PaintMilliseconds();
// Adds the time from its making to its end to UploadMilliseconds (or PaintMilliseconds).
class UploadTimer {
  public:
    explicit UploadTimer(bool painting = false);
    ~UploadTimer();
    UploadTimer(const UploadTimer&) = delete;
    UploadTimer& operator=(const UploadTimer&) = delete;

  private:
    long long start_;
    bool painting_;
};
// A picture's pixels, painted now if they were not yet, the time counted as painting.
const std::vector<uint8_t>& PaintedPixels(const Texture2D& picture);

class GpuCache {
  public:
    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // nullptr for a mesh that cannot be drawn (reported once).
    const GpuMesh* Get(const Mesh& mesh);
    unsigned Get(const Texture2D& texture);
    // Any 8-bit RGBA picture (rows from the bottom). `kind`: surfaces' pictures get mipmaps, the
    // UI's do not (one used by both is uploaded for each); `version` says when to upload again.
    enum class TextureKind : uint64_t { Render = 1, Ui = 2 };
    unsigned GetRgba(TextureKind kind, uint64_t id, unsigned version, int width, int height,
                     const uint8_t* pixels, bool pointFilter, bool repeat);
    // A UI picture: its place in the UI atlas, or a texture of its own when it stays out.
    UiPlacement GetUi(const Texture2D& picture);
    // Whether the last GetRgba or GetUi uploaded (and so bound) its picture.
    bool uploadedLast() const { return uploadedLast_; }
    // A 1x1 white texture, bound where a material has none.
    unsigned white();
    // Frees entries not used for `frames` frames.
    void Sweep(long frames);
    void NextFrame() { ++frame_; }
    // What the uploaded copies hold.
    long long uploadedBytes() const;

  private:
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::unordered_map<uint64_t, bool> reported_;
    std::vector<float> staging_;
    UiAtlas atlas_;
    unsigned white_ = 0;
    bool uploadedLast_ = false;
    long frame_ = 0;
};

}  // namespace engine::gl
