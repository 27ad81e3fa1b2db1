/*
 * Turns a UI draw list into a small number of GL calls. Build makes the list and notes what hides
 * or dims the whole screen; Prepare then picks a texture for what can show, moves texture
 * coordinates into the atlas and uploads the geometry; DrawCommands walks the list for either the
 * world-space or the screen-space commands and joins neighbours into runs. Init has to succeed
 * before any drawing, and Build comes before FoldDims, DrawView and DrawScreen. The last two share
 * one Prepare through prepared_.
 */
#include "engine/window/UiRenderer.h"

#include "engine/window/Gl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/window/BatchShaders.h"
#include "engine/window/GlShader.h"
#include "engine/window/GpuCache.h"

namespace engine::gl {

// ShaderProgram is only declared in the header, so the constructor and destructor, which need the
// whole type, are defined here.
UiRenderer::UiRenderer() : program_(std::make_unique<ShaderProgram>()) {}

UiRenderer::~UiRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

bool UiRenderer::Init(std::string& error) {
    const std::string fragment = std::string("#define TINT\n") + shaders::kBatchFragment;
    if (!program_->Build("ui", shaders::kBatchVertex, fragment.c_str(), error)) return false;
    uViewProjection_ = program_->Uniform("uViewProjection");
    uTexture_ = program_->Uniform("uTexture");
    uTintScale_ = program_->Uniform("uTintScale");
    uTintOffset_ = program_->Uniform("uTintOffset");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array remembers the attribute layout and the index buffer, so a pass later binds
    // only vao_. It does not remember the GL_ARRAY_BUFFER binding, which is why Upload binds vbo_
    // again.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(UIVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UIVertex, color)));
    glBindVertexArray(0);
    return true;
}

// Passes list_ itself, which Prepare recognises by its address and so reuses the cover found by
// Build.
void UiRenderer::Draw(const OverlayContext& ctx) {
    Build(ctx.world);
    Draw(ctx, list_);
}

void UiRenderer::Draw(const OverlayContext& ctx, const UIDrawList& list) {
    drawCalls_ = 0;
    if (list.commands.empty() || list.vertices.empty()) return;
    Prepare(ctx, list);
    BeginPass();
    DrawCommands(ctx, list, true);
    DrawCommands(ctx, list, false);
    EndPass();
}

// FindCover has to run before FindDims, which starts its search at cover_. Folding is switched off
// for the new list until FoldDims is called again, and clearing prepared_ makes the next draw
// prepare this list instead of reusing the old placements.
void UiRenderer::Build(World& world) {
    BuildUIDrawList(world, list_);
    cover_ = FindCover(list_);
    FindDims(list_);
    foldDims_ = false;
    prepared_ = false;
}

// Collects the translucent rectangles that can be replaced by a colour map. One qualifies only if
// it changes every screen pixel in the same way: unclipped, on the white texture, one colour
// throughout, and reaching all four edges.
void UiRenderer::FindDims(const UIDrawList& list) {
    dims_.clear();
    const float w = static_cast<float>(list.screenWidth), h = static_cast<float>(list.screenHeight);
    if (w <= 0.0f || h <= 0.0f) return;
    // What lies before the cover is hidden, so a dim there has nothing to darken. The cover itself
    // is opaque and fails the alpha test below.
    for (size_t i = cover_ == kNoCover ? 0 : cover_; i < list.commands.size(); ++i) {
        const UIDrawCommand& cmd = list.commands[i];
        if (cmd.worldSpace || cmd.clip || cmd.indexCount != 6 ||
            cmd.texture != Texture2D::whiteTexture().get())
            continue;
        const uint32_t first = cmd.firstIndex;
        if (first + 6 > list.indices.size()) continue;
        const Color c = list.vertices[list.indices[first]].color;
        if (c.a <= 0.0f || c.a >= 1.0f) continue;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        bool same = true;
        // A dim is stored with a single colour, so all six corners must match the first one
        // exactly; the same loop gathers the bounding box.
        for (uint32_t k = first; k < first + 6; ++k) {
            const UIVertex& v = list.vertices[list.indices[k]];
            same = same && v.color.r == c.r && v.color.g == c.g && v.color.b == c.b && v.color.a == c.a;
            x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
        }
        // On an 800x600 screen, a rectangle ending at y 599 is refused, since folding it would
        // also tint the last row.
        if (!same || x0 > 0.0f || y0 > 0.0f || x1 < w || y1 < h) continue;
        bool upright = true;  // only an upright rectangle fills its box
        for (uint32_t k = first; k < first + 6; ++k) {
            const Vector3& p = list.vertices[list.indices[k]].position;
            upright = upright && (p.x == x0 || p.x == x1) && (p.y == y0 || p.y == y1);
        }
        // Added in rising command order, which DrawCommands relies on to step through the dims
        // with one cursor.
        if (upright) dims_.push_back({i, c});
    }
}

// Chains the dims in list order, because blending one colour over another depends on the order.
// With dims at commands 3 and 7, TintAfter(3) holds only the second. Asking for all needs the
// flag, as a dim at command 0 is not after index 0.
Tint UiRenderer::TintAfter(size_t i, bool all) const {
    Tint t;
    for (const Dim& d : dims_)
        if (all || d.command > i) t = t.Then(d.color.r, d.color.g, d.color.b, d.color.a);
    return t;
}

// Uniforms go to the program in use, so program_ must be current. tint_ mirrors what was sent,
// letting a run with the same tint skip the calls.
void UiRenderer::SetTint(const Tint& t) {
    glUniform3fv(uTintScale_, 1, t.scale);
    glUniform3fv(uTintOffset_, 1, t.offset);
    tint_ = t;
}

// Starts the frame's count of draw calls, to which DrawScreen adds, and leaves the list prepared
// so that DrawScreen need not repeat the work.
void UiRenderer::DrawView(const OverlayContext& ctx) {
    drawCalls_ = 0;
    if (list_.commands.empty() || list_.vertices.empty()) return;
    Prepare(ctx, list_);
    prepared_ = true;
    BeginPass();
    DrawCommands(ctx, list_, true);
    EndPass();
}

void UiRenderer::DrawScreen(const OverlayContext& ctx) {
    if (list_.commands.empty() || list_.vertices.empty()) return;
    if (!prepared_) {  // the view was not drawn this frame
        drawCalls_ = 0;
        Prepare(ctx, list_);
        prepared_ = true;
    }
    BeginPass();
    DrawCommands(ctx, list_, false);
    EndPass();
}

// Searches from the end, so the first match is the last cover and lets the most commands be
// skipped. Corner colours may differ here, as long as each is opaque.
size_t UiRenderer::FindCover(const UIDrawList& list) {
    const float w = static_cast<float>(list.screenWidth), h = static_cast<float>(list.screenHeight);
    if (w <= 0.0f || h <= 0.0f) return kNoCover;
    // The last plain, fully opaque rectangle over the whole screen, unclipped.
    for (size_t i = list.commands.size(); i-- > 0;) {
        const UIDrawCommand& cmd = list.commands[i];
        if (cmd.worldSpace || cmd.clip || cmd.indexCount != 6 ||
            cmd.texture != Texture2D::whiteTexture().get())
            continue;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        bool opaque = true;
        for (uint32_t k = cmd.firstIndex; k < cmd.firstIndex + 6 && k < list.indices.size(); ++k) {
            const UIVertex& v = list.vertices[list.indices[k]];
            opaque = opaque && v.color.a >= 1.0f;
            x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
        }
        if (!opaque || x0 > 0.0f || y0 > 0.0f || x1 < w || y1 < h) continue;
        // Only an upright rectangle fills its box.
        bool upright = true;
        for (uint32_t k = cmd.firstIndex; k < cmd.firstIndex + 6; ++k) {
            const Vector3& p = list.vertices[list.indices[k]].position;
            upright = upright && (p.x == x0 || p.x == x1) && (p.y == y0 || p.y == y1);
        }
        if (upright) return i;
    }
    return kNoCover;
}

void UiRenderer::Prepare(const OverlayContext& ctx, const UIDrawList& list) {
    // What cannot show is skipped before its picture is looked at, so it is never painted or
    // uploaded for nothing.
    const Rect screen(0, 0, static_cast<float>(list.screenWidth > 0 ? list.screenWidth : ctx.width),
                      static_cast<float>(list.screenHeight > 0 ? list.screenHeight : ctx.height));
    // A placement starts with texture 0, and DrawCommands skips those, so a command passed over
    // below is not drawn.
    places_.assign(list.commands.size(), UiPlacement{});
    // Coordinates are changed in a copy; the list keeps the picture's own and can be prepared
    // again.
    staged_.assign(list.vertices.begin(), list.vertices.end());
    moved_.assign(list.vertices.size(), 0);
    // Everything under an opaque rectangle over the whole screen is hidden.
    const size_t cover = &list == &list_ ? cover_ : FindCover(list);
    // Starts at the cover, not after it, because the cover still has to be drawn. World-space
    // commands listed before it are skipped too.
    const size_t first = cover == kNoCover ? 0 : cover;
    for (size_t i = first; i < list.commands.size(); ++i) {
        const UIDrawCommand& cmd = list.commands[i];
        if (cmd.indexCount == 0 || !cmd.texture) continue;
        // World-space positions are not screen pixels, so they cannot be tested against the screen
        // rectangle.
        if (!cmd.worldSpace && !OnScreen(list, cmd, screen)) continue;
        const UiPlacement place = ctx.cache.GetUi(*cmd.texture);
        places_[i] = place;
        if (!place.inAtlas) continue;
        // Texture coordinates into the picture's place in the atlas.
        for (uint32_t k = cmd.firstIndex; k < cmd.firstIndex + cmd.indexCount && k < list.indices.size();
             ++k) {
            const uint32_t v = list.indices[k];
            // Corners shared by two triangles appear twice in the indices. Without the mark, with
            // u0 0.25 and su 0.125, a u of 1 would become 0.375 and then be moved again to about
            // 0.297.
            if (v >= staged_.size() || moved_[v]) continue;
            moved_[v] = 1;
            Vector2& uv = staged_[v].uv;
            uv = {place.u0 + uv.x * place.su, place.v0 + uv.y * place.sv};
        }
    }
    Upload(staged_, list.indices);
}

void UiRenderer::Upload(const std::vector<UIVertex>& vertices, const std::vector<uint32_t>& indices) {
    uploaded_ =
        static_cast<long long>(vertices.size() * sizeof(UIVertex) + indices.size() * sizeof(uint32_t));
    // Bound before the comparison and the uploads, because binding the index buffer below changes
    // whichever vertex array is current.
    glBindVertexArray(vao_);
    // A UI that did not move since the last frame is drawn from what the driver already has.
    const bool same =
        vertices.size() == lastVertices_.size() && indices == lastIndices_ &&
        std::memcmp(vertices.data(), lastVertices_.data(), vertices.size() * sizeof(UIVertex)) == 0;
    if (same) return;
    // These copies stand for what the buffers hold, so they must change together with them;
    // otherwise a later frame could be taken as unchanged and drawn from old data.
    lastVertices_ = vertices;
    lastIndices_ = indices;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Null data gives the buffer fresh storage, so the driver need not wait for earlier draws that
    // still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UIVertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(UIVertex)),
                    vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                    indices.data());
}

// Sets the state both kinds of pass share. The program comes first because the uniform calls after
// it act on the current program, and the tint is reset so that one left by a folded pass does not
// carry over.
void UiRenderer::BeginPass() {
    program_->Use();
    glUniform1i(uTexture_, 0);
    SetTint(Tint{});
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target gathers coverage: 0.5 drawn over 0.5 gives 0.5
    // + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Canvases may be tested against depth but do not write it, so one translucent piece does not
    // cut out another drawn later.
    glDepthMask(GL_FALSE);
}

// Scissoring and the depth mask also limit glClear, so leaving them as the pass had them would
// affect the next clear.
void UiRenderer::EndPass() {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

// Compares the bounding box of the command's vertices with the screen cut down to the clip. The
// box can be larger than the triangles, so some commands that show nothing still pass. A command
// without usable vertices keeps the reversed starting box and fails.
bool UiRenderer::OnScreen(const UIDrawList& list, const UIDrawCommand& cmd, const Rect& screen) {
    Rect area = screen;
    if (cmd.clip) {
        const float x0 = std::max(area.xMin(), cmd.clipRect.xMin()),
                    y0 = std::max(area.yMin(), cmd.clipRect.yMin());
        const float x1 = std::min(area.xMax(), cmd.clipRect.xMax()),
                    y1 = std::min(area.yMax(), cmd.clipRect.yMax());
        if (x1 <= x0 || y1 <= y0) return false;
        area = Rect::MinMax(x0, y0, x1, y1);
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount && i < list.indices.size(); ++i) {
        const uint32_t v = list.indices[i];
        if (v >= list.vertices.size()) continue;
        const Vector3& p = list.vertices[v].position;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return x1 > area.xMin() && x0 < area.xMax() && y1 > area.yMin() && y0 < area.yMax();
}

// Draws one half of the list, world-space or screen-space, from the placements and buffers Prepare
// left. Order is kept because only commands adjacent in the index buffer are joined.
void UiRenderer::DrawCommands(const OverlayContext& ctx, const UIDrawList& list, bool worldSpace) {
    const Rect screen(0, 0, static_cast<float>(ctx.width), static_cast<float>(ctx.height));
    // World-space canvases are drawn as the world was: in the camera's own rectangle.
    if (worldSpace && !ctx.camera) return;
    ctx.SetViewport(worldSpace ? ctx.camera->pixelRect() : screen);
    const Matrix4x4 vp = worldSpace ? ctx.projection * ctx.view
                                    : Matrix4x4::Orthographic(0, static_cast<float>(ctx.width), 0,
                                                              static_cast<float>(ctx.height), -1, 1);
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, &vp.m[0][0]);
    if (worldSpace) {
        // LEQUAL lets canvases at the same depth draw over one another while nearer surfaces still
        // hide them.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Runs of commands that follow each other in the index buffer with the same texture and clip
    // go in one call; what lies wholly outside the screen or its clip is not drawn at all.
    const auto sameClip = [](const UIDrawCommand& a, const UIDrawCommand& b) {
        return a.clip == b.clip &&
               (!a.clip || (a.clipRect.x == b.clipRect.x && a.clipRect.y == b.clipRect.y &&
                            a.clipRect.width == b.clipRect.width && a.clipRect.height == b.clipRect.height));
    };
    const UIDrawCommand* run = nullptr;
    uint32_t runCount = 0;
    unsigned runTexture = 0, boundTexture = 0;
    bool scissorOn = false;
    // With dims folded, each command is drawn with the map of the dims after it, and the dims
    // themselves are not drawn.
    const bool fold = foldDims_ && !worldSpace;
    size_t nextDim = 0;
    Tint runTint;
    // Sends the pending run, changing tint, scissor and texture only where they differ from the
    // previous run. The clip rectangle is set for each clipped run, since two such runs may have
    // different ones.
    const auto flush = [&] {
        if (!run || runCount == 0) return;
        if (fold && !(runTint == tint_)) SetTint(runTint);
        if (run->clip != scissorOn) (run->clip ? glEnable : glDisable)(GL_SCISSOR_TEST);
        scissorOn = run->clip;
        if (run->clip) ctx.SetScissor(run->clipRect);
        if (runTexture != boundTexture) glBindTexture(GL_TEXTURE_2D, runTexture);
        boundTexture = runTexture;
        // The last argument is a byte offset into the bound index buffer: a first index of 12
        // becomes 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(runCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(run->firstIndex) * sizeof(uint32_t)));
        ++drawCalls_;
    };
    // Brings GL in line with scissorOn, which starts false; otherwise an unclipped first run could
    // inherit a scissor.
    glDisable(GL_SCISSOR_TEST);
    Tint tint = fold ? TintAfter(0, true) : Tint{};
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const UIDrawCommand& cmd = list.commands[i];
        // A folded dim is not drawn; passing it only drops it from the tint, so commands after it
        // are affected by the later dims alone. The changed tint also ends the current run.
        if (fold && nextDim < dims_.size() && dims_[nextDim].command == i) {
            ++nextDim;
            tint = TintAfter(i);
            continue;
        }
        const unsigned texture = places_[i].texture;  // none: it cannot show
        if (cmd.worldSpace != worldSpace || !texture) continue;
        // A run of 6 indices from 0 takes in a command of 12 starting at 6 and becomes 18. A
        // skipped command in between leaves a gap in the indices, so the run ends there.
        if (run && texture == runTexture && sameClip(*run, cmd) && runTint == tint &&
            run->firstIndex + runCount == cmd.firstIndex) {
            runCount += cmd.indexCount;
            continue;
        }
        flush();
        run = &cmd;
        runCount = cmd.indexCount;
        runTexture = texture;
        runTint = tint;
    }
    // The last run has no following command to send it.
    flush();
    // The world-space half may have used a smaller camera rectangle, so the full screen is put
    // back for what draws next.
    ctx.SetViewport(screen);
}

}  // namespace engine::gl
