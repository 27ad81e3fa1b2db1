/*
 * Gathers triangles in a CPU list and sends each run that shares texture, clip and blending to the
 * GPU as one draw. Begin sets up the GL state and empties the list, the shape calls append to it,
 * and End sends what is left and puts the state back. A setter given a new value flushes first, so
 * triangles already collected are drawn with the state they were added under. Texture and clip
 * reach GL only in Flush, so the setters themselves just compare and store. Init must succeed
 * before the first Begin, which uses its program and vertex array.
 */
#include "engine/window/DrawBatch.h"

#include "engine/window/Gl.h"

#include <cmath>
#include <cstddef>

#include "engine/window/BatchShaders.h"
#include "engine/window/GlShader.h"

namespace engine::gl {

DrawBatch::DrawBatch() : program_(std::make_unique<ShaderProgram>()) {}

// Defined here because the unique_ptr member needs the complete ShaderProgram, which the header
// only declares. The GL names are 0 until Init makes them, so a batch that never got that far
// deletes nothing.
DrawBatch::~DrawBatch() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (white_) glDeleteTextures(1, &white_);
}

bool DrawBatch::Init(std::string& error) {
    if (!program_->Build("batch", shaders::kBatchVertex, shaders::kBatchFragment, error)) return false;
    uViewProjection_ = program_->Uniform("uViewProjection");
    uTexture_ = program_->Uniform("uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // While bound, the vertex array records the attribute layout and the buffer behind it, so a
    // draw later needs only this one bind.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, color)));
    glBindVertexArray(0);
    // The fragment shader multiplies the vertex colour by a texel, so one white texel leaves plain
    // colour unchanged and untextured triangles need no second shader.
    const unsigned char px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // GL's default minifying filter expects mipmaps; without this line the texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    vertices_.reserve(6 * 2048);
    return true;
}

void DrawBatch::Begin(const Matrix4x4& viewProjection, bool depthTest, int targetWidth, int targetHeight) {
    targetWidth_ = targetWidth;
    targetHeight_ = targetHeight;
    // Triangles left from a run that was not ended are dropped here, not drawn.
    vertices_.clear();
    texture_ = 0;
    clipped_ = false;
    blend_ = BatchBlend::Alpha;
    program_->Use();
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, &viewProjection.m[0][0]);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Blended triangles must not write depth, or a nearly transparent one would hide what is drawn
    // behind it later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(vao_);
}

void DrawBatch::SetTexture(unsigned texture) {
    if (texture == texture_) return;
    // Must come before the assignment, since Flush reads texture_ for the triangles already
    // collected. The other setters keep the same order.
    Flush();
    texture_ = texture;
}

void DrawBatch::SetClip(const Rect* clip) {
    // Equal means the same four numbers exactly, or no clip both before and now. Setting the same
    // clip again therefore does not split the batch.
    const bool same = clip ? (clipped_ && clip->x == clip_.x && clip->y == clip_.y && clip->width == clip_.width &&
                              clip->height == clip_.height)
                           : !clipped_;
    if (same) return;
    Flush();
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
}

void DrawBatch::SetBlend(BatchBlend blend) {
    if (blend == blend_) return;
    Flush();
    blend_ = blend;
}

void DrawBatch::Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

// Split along the diagonal a-c, so the corners must follow the edge; swapping two of them would
// make the triangles overlap.
void DrawBatch::Quad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void DrawBatch::Rectangle(const Rect& r, const Rect& uv, const Color& color, float z) {
    Quad({{r.x, r.y, z}, {uv.x, uv.y}, color}, {{r.xMax(), r.y, z}, {uv.xMax(), uv.y}, color},
         {{r.xMax(), r.yMax(), z}, {uv.xMax(), uv.yMax()}, color}, {{r.x, r.yMax(), z}, {uv.x, uv.yMax()}, color});
}

void DrawBatch::ApplyClip() {
    if (!clipped_) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Rounds outwards so that partly covered edge pixels are kept: x 10.4 and width 5.2 end at
    // 15.6, giving columns 10 to 16 and a scissor width of 6.
    const int x0 = static_cast<int>(std::floor(clip_.x)), y0 = static_cast<int>(std::floor(clip_.y));
    const int x1 = static_cast<int>(std::ceil(clip_.xMax())), y1 = static_cast<int>(std::ceil(clip_.yMax()));
    glEnable(GL_SCISSOR_TEST);
    // glScissor rejects a negative size and would leave the previous box in force; 0 draws nothing
    // instead.
    glScissor(x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0);
}

void DrawBatch::Flush() {
    // State changes with no triangles between them cost no draw call.
    if (vertices_.empty()) return;
    ApplyClip();
    // Additive light leaves the target's alpha as it was (factors 0 and 1) and adds only to the
    // colour.
    if (blend_ == BatchBlend::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_ : white_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Orphan the old storage so the driver need not wait for the previous draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(BatchVertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(BatchVertex)),
                    vertices_.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    // Replaced, not summed: the buffer holds only the latest draw's vertices.
    uploaded_ = static_cast<long long>(vertices_.size() * sizeof(BatchVertex));
    ++drawCalls_;
    vertices_.clear();
}

void DrawBatch::End() {
    // The last run has to go out while blending and the depth settings are still those of the
    // batch.
    Flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Clearing the depth buffer obeys this mask too, so leaving it off would keep old depth into
    // the next frame.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

}  // namespace engine::gl
