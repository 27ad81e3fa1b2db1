#include "engine/window/UiRenderer.h"

#include "engine/window/Gl.h"

#include <cmath>
#include <cstddef>

#include "engine/render/Camera.h"
#include "engine/ui/Texture2D.h"
#include "engine/window/BatchShaders.h"
#include "engine/window/GlShader.h"
#include "engine/window/GpuCache.h"

namespace engine::gl {

UiRenderer::UiRenderer() : program_(std::make_unique<ShaderProgram>()) {}

UiRenderer::~UiRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

bool UiRenderer::Init(std::string& error) {
    if (!program_->Build("ui", shaders::kBatchVertex, shaders::kBatchFragment, error)) return false;
    uViewProjection_ = program_->Uniform("uViewProjection");
    uTexture_ = program_->Uniform("uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(UIVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, color)));
    glBindVertexArray(0);
    return true;
}

void UiRenderer::Draw(const OverlayContext& ctx) {
    BuildUIDrawList(ctx.world, list_);
    Draw(ctx, list_);
}

void UiRenderer::Draw(const OverlayContext& ctx, const UIDrawList& list) {
    drawCalls_ = 0;
    if (list.commands.empty() || list.vertices.empty()) return;
    program_->Use();
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UIVertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UIVertex)),
                    list.vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                    list.indices.data());
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (ctx.camera) {
        // World-space canvases are drawn as the world was: in the camera's own rectangle.
        const Rect r = ctx.camera->pixelRect();
        glViewport(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                   static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height)));
        DrawCommands(ctx, list, true);
        glViewport(0, 0, ctx.width, ctx.height);
    }
    DrawCommands(ctx, list, false);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

void UiRenderer::DrawCommands(const OverlayContext& ctx, const UIDrawList& list, bool worldSpace) {
    const Matrix4x4 vp = worldSpace ? ctx.projection * ctx.view
                                    : Matrix4x4::Orthographic(0, static_cast<float>(ctx.width), 0,
                                                              static_cast<float>(ctx.height), -1, 1);
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, &vp.m[0][0]);
    if (worldSpace) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    for (const UIDrawCommand& cmd : list.commands) {
        if (cmd.worldSpace != worldSpace || cmd.indexCount == 0 || !cmd.texture) continue;
        if (cmd.clip) {
            const int x0 = static_cast<int>(std::floor(cmd.clipRect.x));
            const int y0 = static_cast<int>(std::floor(cmd.clipRect.y));
            const int x1 = static_cast<int>(std::ceil(cmd.clipRect.xMax()));
            const int y1 = static_cast<int>(std::ceil(cmd.clipRect.yMax()));
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const Texture2D& t = *cmd.texture;
        glBindTexture(GL_TEXTURE_2D, ctx.cache.GetRgba(GpuCache::TextureKind::Ui, t.id(), t.version(), t.width(),
                                                       t.height(), t.pixels().data(), false, false));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
        ++drawCalls_;
    }
}

}  // namespace engine::gl
