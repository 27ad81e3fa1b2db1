#pragma once
// Coloured, textured triangles drawn in as few calls as possible: the UI canvas, the immediate-mode
// labels and the particles all go through one batch. Triangles collect until the texture, the clip
// rectangle or the blending changes, then go to the GPU in one call. Nothing is allocated once the
// buffers have grown to the size of a busy frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine::gl {

class ShaderProgram;

struct BatchVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

enum class BatchBlend { Alpha, Additive };

class DrawBatch {
public:
    DrawBatch();
    ~DrawBatch();
    DrawBatch(const DrawBatch&) = delete;
    DrawBatch& operator=(const DrawBatch&) = delete;

    bool Init(std::string& error);

    // Starts a run of drawing with this transform. `depthTest` keeps 3D particles behind the
    // world's surfaces (they never write depth). `targetHeight` turns clip rectangles (pixels,
    // origin bottom-left) into scissor boxes.
    void Begin(const Matrix4x4& viewProjection, bool depthTest, int targetWidth, int targetHeight);
    // Texture for the following triangles (a GL name); 0 draws plain colour.
    void SetTexture(unsigned texture);
    // Only pixels inside the rectangle are drawn; nullptr removes the clip.
    void SetClip(const Rect* clip);
    void SetBlend(BatchBlend blend);
    void Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
    // Four corners in order around the edge.
    void Quad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d);
    // An axis-aligned rectangle with texture coordinates `uv`.
    void Rectangle(const Rect& r, const Rect& uv, const Color& color, float z = 0.0f);
    void End();

    int drawCalls() const { return drawCalls_; }
    void ResetCounters() { drawCalls_ = 0; }
    long long uploadedBytes() const { return uploaded_; }

private:
    void Flush();
    void ApplyClip();

    std::unique_ptr<ShaderProgram> program_;
    int uViewProjection_ = -1, uTexture_ = -1;
    unsigned vao_ = 0, vbo_ = 0, white_ = 0;
    std::vector<BatchVertex> vertices_;
    unsigned texture_ = 0;
    bool clipped_ = false;
    Rect clip_;
    BatchBlend blend_ = BatchBlend::Alpha;
    int targetWidth_ = 0, targetHeight_ = 0;
    int drawCalls_ = 0;
    long long uploaded_ = 0;
};

}  // namespace engine::gl
