/*
 * Keeps the driver's copies of meshes and pictures, found by the source's id and filled again when
 * its version differs from the one uploaded. A lookup that finds or fills an entry stamps it with
 * the frame number, which NextFrame moves on and Sweep compares to free what has gone unused. UI
 * pictures are offered to the atlas first and get a texture of their own when it declines.
 * Uploading and painting are timed into two totals for the whole process. Lookups, Sweep and the
 * destructor call GL, so the context must be current for them.
 */
#include "engine/window/GpuCache.h"

#include <atomic>
#include <chrono>

#include "engine/window/Gl.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace engine::gl {

GpuCache::~GpuCache() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
}

namespace {
// Atomic, so timers on several threads can add to them; relaxed order is enough, as no other data
// depends on these totals.
std::atomic<long long> g_uploadNs{0}, g_paintNs{0};
long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

double UploadMilliseconds() {
    return static_cast<double>(g_uploadNs.load(std::memory_order_relaxed)) / 1e6;
}

double PaintMilliseconds() {
    return static_cast<double>(g_paintNs.load(std::memory_order_relaxed)) / 1e6;
}

// The time is added when the object ends, so it has to be a named local: an unnamed temporary
// would end at once and measure next to nothing.
UploadTimer::UploadTimer(bool painting) : start_(NowNs()), painting_(painting) {}
UploadTimer::~UploadTimer() {
    (painting_ ? g_paintNs : g_uploadNs).fetch_add(NowNs() - start_, std::memory_order_relaxed);
}

const std::vector<uint8_t>& PaintedPixels(const Texture2D& picture) {
    // Lives until pixels() has returned. Callers pass the result to GetRgba as an argument, so
    // this timer ends before the upload timer there starts and no time is counted twice.
    const UploadTimer timed(true);
    return picture.pixels();
}

// The pointer stays good while other meshes are added, as unordered_map does not move its
// elements, but not after Sweep erases the entry. A changed mesh refills its entry in place and
// keeps its GL names.
const GpuMesh* GpuCache::Get(const Mesh& mesh) {
    auto it = meshes_.find(mesh.id());
    if (it != meshes_.end() && it->second.version == mesh.version()) {
        it->second.lastUsedFrame = frame_;
        return &it->second;
    }
    std::string why;
    if (!mesh.Validate(&why) || mesh.vertexCount() == 0) {
        // Remembered by mesh id, so a mesh that fails on every frame fills the log with one line
        // only.
        if (!reported_[mesh.id()]) {
            reported_[mesh.id()] = true;
            Debug::LogError("not drawing " +
                            (why.empty() ? "mesh '" + mesh.name + "': it has no vertices" : why));
        }
        return nullptr;
    }
    GpuMesh& g = meshes_[mesh.id()];
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // Interleaved position, normal, texture coordinate.
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    staging_.resize(v.size() * 8);
    for (size_t i = 0; i < v.size(); ++i) {
        float* o = &staging_[i * 8];
        o[0] = v[i].x, o[1] = v[i].y, o[2] = v[i].z;
        // Missing normals become up and missing texture coordinates 0, so one vertex layout fits
        // every mesh.
        const Vector3 ni = n.empty() ? Vector3::up() : n[i];
        o[3] = ni.x, o[4] = ni.y, o[5] = ni.z;
        o[6] = uv.empty() ? 0.0f : uv[i].x;
        o[7] = uv.empty() ? 0.0f : uv[i].y;
    }
    std::vector<uint32_t> indices;
    g.subMeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        // All sub-meshes share one index buffer, each range starting where the last ended: lists
        // of 6 and 3 indices give {0, 6} and {6, 3}.
        g.subMeshes.push_back({static_cast<int>(indices.size()), static_cast<int>(t.size())});
        indices.insert(indices.end(), t.begin(), t.end());
    }
    const UploadTimer timed;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), staging_.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound before this line and unbound
    // before another index buffer is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    g.version = mesh.version();
    g.lastUsedFrame = frame_;
    g.bytes = static_cast<long long>(staging_.size() * sizeof(float) + indices.size() * sizeof(uint32_t));
    return &g;
}

unsigned GpuCache::Get(const Texture2D& texture) {
    return GetRgba(TextureKind::Render, texture.id(), texture.version(), texture.width(), texture.height(),
                   PaintedPixels(texture).data(), texture.filterMode == FilterMode::Point,
                   texture.wrapMode == TextureWrapMode::Repeat);
}

unsigned GpuCache::GetRgba(TextureKind kind, uint64_t id, unsigned version, int width, int height,
                           const uint8_t* pixels, bool point, bool repeat) {
    // The low two bits hold the kind, so a picture used both ways has two entries: id 5 gives key
    // 21 for Render and 22 for Ui.
    GpuTexture& g = textures_[(id << 2) | static_cast<uint64_t>(kind)];
    g.lastUsedFrame = frame_;
    uploadedLast_ = false;
    // A new entry has version 0, which a source may have too, so the GL name tells whether
    // anything was uploaded. A hit binds nothing; the caller has to.
    if (g.id && g.version == version) return g.id;
    uploadedLast_ = true;
    const UploadTimer timed;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Surfaces seen at a slant need mipmaps not to shimmer; UI pictures are drawn near their size.
    const bool mipmaps = kind == TextureKind::Render && !point;
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point ? GL_NEAREST : (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = version;
    // A full mipmap chain adds about a third: 256 x 256 pixels count as 262144 bytes without it
    // and 349525 with it.
    g.bytes = static_cast<long long>(width) * height * 4 * (mipmaps ? 4 : 3) / 3;
    return g.id;
}

UiPlacement GpuCache::GetUi(const Texture2D& picture) {
    UiPlacement place;
    if (atlas_.Place(picture, place)) {
        uploadedLast_ = atlas_.uploadedLast();
        return place;
    }
    place.texture = GetRgba(TextureKind::Ui, picture.id(), picture.version(), picture.width(),
                            picture.height(), PaintedPixels(picture).data(), false, false);
    return place;
}

unsigned GpuCache::white() {
    if (white_) return white_;
    const unsigned char px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // The default minifying filter expects mipmaps; with that and a single level the texture would
    // be incomplete and not read as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return white_;
}

long long GpuCache::uploadedBytes() const {
    long long n = 0;
    for (const auto& [id, m] : meshes_) n += m.bytes;
    for (const auto& [id, t] : textures_) n += t.bytes;
    return n + atlas_.bytes();
}

// An entry goes once more than `frames` frames have passed: with 60, one last used in frame 10
// survives frame 70 and is freed in frame 71. The GL names are deleted first, as the entry holds
// them.
void GpuCache::Sweep(long frames) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsedFrame > frames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsedFrame > frames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gl
