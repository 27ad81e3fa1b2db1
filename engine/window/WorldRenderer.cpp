/*
 * Draws a frame of the world with OpenGL: the cameras' pictures with sun shadows, sky and fog,
 * then the overlays on top. Init has to succeed before the first Draw, because it builds the
 * shader programs and the shadow map that each frame uses. Draw renders the first camera's shadow
 * map, sends the cameras in depth order through DrawView either straight to the target or to a
 * smaller view that Composite scales up, and runs the screen overlays last. Both the shadow pass
 * and the surface passes turn renderers into pieces, merge these into instanced batches and send
 * them through DrawBatches. They share the scratch lists pieces_, batches_ and instances_, so one
 * pass has to be drawn before the next is collected.
 */
#include "engine/window/WorldRenderer.h"

#include "engine/window/Gl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/window/GlShader.h"
#include "engine/window/GpuCache.h"
#include "engine/window/RenderTarget.h"
#include "engine/window/WorldShaders.h"

namespace engine::gl {

// Locations in the surface program, looked up once by Init. Init fills the struct by position, so
// the order of the members has to match its list; all are ints, and a swapped pair would compile
// without complaint.
struct WorldRenderer::SurfaceUniforms {
    int viewProjection, lightViewProjection, texture, shadowMap, lightDirection, lightColor, ambient,
        shadowStrength, shadowBias, shadowNormalOffset, cameraPosition, fogColor, fogRange;
};

namespace {

// Six planes (a, b, c, d) of a view-projection, pointing inwards.
struct Frustum {
    // In order: left, right, bottom, top, near, far, as index i * 2 + s gives them.
    Vector4 planes[6];
    explicit Frustum(const Matrix4x4& m) {
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                const float sign = s == 0 ? 1.0f : -1.0f;
                Vector4& p = planes[i * 2 + s];
                // A clip-space point is inside when -w <= x <= w, and the same for y and z. Row 3
                // plus row i gives w + x >= 0, row 3 minus row i gives w - x >= 0, so each sum of
                // rows is itself an inward plane.
                for (int c = 0; c < 4; ++c) p[c] = m.at(3, c) + sign * m.at(i, c);
                const float len = Vector3(p.x, p.y, p.z).magnitude();
                if (len > 0) p = p * (1.0f / len);
            }
    }
    // Rejects a box only when it lies wholly outside one plane, so a box near a corner of the
    // frustum may pass though nothing of it shows; that costs a draw but never loses an object.
    bool Sees(const Bounds& b) const {
        for (const Vector4& p : planes) {
            // How far the box reaches along the plane's normal. With normal (1, 0, 0), w = 5 and a
            // half-width of 2, a centre at x = -8 gives -3, below -2, and is rejected; a centre at
            // x = -6 gives -1 and is kept.
            const float r =
                std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
            if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w < -r) return false;
        }
        return true;
    }
};

void SetMatrix(int location, const Matrix4x4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, &m.m[0][0]);
}

// The matrix as GL reads it, column after column.
void ColumnMajor(const Matrix4x4& m, float* out) {
    // Element (r, c) lands at c * 4 + r, so the translation in column 3 ends up in out[12] to
    // out[14].
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out[c * 4 + r] = m.at(r, c);
}

// A mirrored object (negative scale on an odd number of axes) turns its triangles over.
bool Mirrored(const Matrix4x4& m) {
    // The determinant of the upper 3x3 part. A scale of (-1, 1, 1) gives -1 and counts as
    // mirrored, (-1, -1, 1) gives +1 and does not; a scale of zero gives 0 and is treated as
    // unmirrored.
    const float det = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
                      m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
                      m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
    return det < 0.0f;
}

void SetColor3(int location, const Color& c) {
    glUniform3f(location, c.r, c.g, c.b);
}

}  // namespace

WorldRenderer::WorldRenderer()
    : cache_(std::make_unique<GpuCache>()),
      surface_(std::make_unique<ShaderProgram>()),
      shadow_(std::make_unique<ShaderProgram>()),
      sky_(std::make_unique<ShaderProgram>()),
      composite_(std::make_unique<ShaderProgram>()),
      tintedComposite_(std::make_unique<ShaderProgram>()),
      u_(std::make_unique<SurfaceUniforms>()) {}

// Needs the GL context still current, as it deletes GL objects. It is defined here, after
// SurfaceUniforms, because u_ can only destroy a complete type.
WorldRenderer::~WorldRenderer() {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

bool WorldRenderer::Init(std::string& error) {
    // The map's size and the two defines below are fixed at this point, so changing them in
    // quality_ later has no effect on what was built. shadowSize_ is also what the viewport and
    // the texel sizes are worked out from. The shadow distance and the upscale filter are read
    // again while drawing.
    shadowSize_ = quality_.shadowMapSize;
    const std::string defines = std::string(quality_.oneShadowTap ? "#define ONE_SHADOW_TAP\n" : "") +
                                (quality_.perVertexLight ? "#define PER_VERTEX_LIGHT\n" : "");
    const std::string surfaceVertex = defines + shaders::kSurfaceVertex;
    const std::string surfaceFragment = defines + shaders::kSurfaceFragment;
    if (!surface_->Build("surface", surfaceVertex.c_str(), surfaceFragment.c_str(), error)) return false;
    if (!shadow_->Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
    // DrawSky works out its vertex count from the same two constants, so the grid the shader is
    // built for and the number of vertices sent stay in step.
    const std::string skyGrid = "#define SKY_COLUMNS " + std::to_string(kSkyColumns) + "\n#define SKY_ROWS " +
                                std::to_string(kSkyRows) + "\n";
    const std::string skyVertex = skyGrid + shaders::kSkyVertex;
    if (!sky_->Build("sky", skyVertex.c_str(), shaders::kSkyFragment, error)) return false;
    if (!composite_->Build("composite", shaders::kCompositeVertex, shaders::kCompositeFragment, error))
        return false;
    // The same fragment source with TINT defined. Composite takes this program only when the
    // layout's tint differs from the default one, so an untinted frame runs the variant without
    // it.
    const std::string tintedFragment = std::string("#define TINT\n") + shaders::kCompositeFragment;
    if (!tintedComposite_->Build("tinted composite", shaders::kCompositeVertex, tintedFragment.c_str(),
                                 error))
        return false;
    compositeView_ = composite_->Uniform("uView");
    tintedView_ = tintedComposite_->Uniform("uView");
    compositeScale_ = tintedComposite_->Uniform("uTintScale");
    compositeOffset_ = tintedComposite_->Uniform("uTintOffset");
    const ShaderProgram& s = *surface_;
    *u_ = {s.Uniform("uViewProjection"), s.Uniform("uLightViewProjection"),
           s.Uniform("uTexture"),        s.Uniform("uShadowMap"),
           s.Uniform("uLightDirection"), s.Uniform("uLightColor"),
           s.Uniform("uAmbient"),        s.Uniform("uShadowStrength"),
           s.Uniform("uShadowBias"),     s.Uniform("uShadowNormalOffset"),
           s.Uniform("uCameraPosition"), s.Uniform("uFogColor"),
           s.Uniform("uFogRange")};
    shadowLightVp_ = shadow_->Uniform("uLightViewProjection");
    skyInverseVp_ = sky_->Uniform("uInverseViewProjection");
    skyCamera_ = sky_->Uniform("uCameraPosition");
    skyTop_ = sky_->Uniform("uTopColor");
    skyHorizon_ = sky_->Uniform("uHorizonColor");

    // A core profile refuses to draw without a vertex array bound, even when the vertex shader
    // reads no attributes. The sky and the composite draw with this one.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns the result of the depth test, 1 where the reference
    // depth is at most the stored one, and linear filtering can blend the results of neighbouring
    // texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has no colour attachment. Without naming none as draw and read buffer, a
    // desktop driver may report it as incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // The check concerns the framebuffer bound now, so it has to come before the default one is
    // bound again; the result is kept so that the binding is undone on failure as well.
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        error = "the shadow map cannot be made on this driver";
        return false;
    }
    return true;
}

// Rounds the edges and takes the size from them, so rectangles that touch still touch once scaled.
// At scale 0.5, spans 0 to 5 and 5 to 10 get edges 0, 3 and 5, hence widths 3 and 2; rounding each
// width of 2.5 would give 3 and 3 and overlap by a pixel.
void OverlayContext::ToTarget(const Rect& r, int& x, int& y, int& w, int& h) const {
    x = originX + static_cast<int>(std::lround(r.x * scale));
    y = originY + static_cast<int>(std::lround(r.y * scale));
    w = static_cast<int>(std::lround(r.xMax() * scale)) - static_cast<int>(std::lround(r.x * scale));
    h = static_cast<int>(std::lround(r.yMax() * scale)) - static_cast<int>(std::lround(r.y * scale));
}

void OverlayContext::SetViewport(const Rect& r) const {
    int x = 0, y = 0, w = 0, h = 0;
    ToTarget(r, x, y, w, h);
    glViewport(x, y, w, h);
}

void OverlayContext::SetScissor(const Rect& r) const {
    // Outward to whole pixels, so a clip never cuts into what it holds.
    const int x0 = static_cast<int>(std::floor(r.x * scale)), y0 = static_cast<int>(std::floor(r.y * scale));
    const int x1 = static_cast<int>(std::ceil(r.xMax() * scale)),
              y1 = static_cast<int>(std::ceil(r.yMax() * scale));
    // At scale 0.5 a span from 3 to 7 becomes 1.5 to 3.5, which widens to 1 to 4. An inside-out
    // rectangle gets size 0 and clips everything away, since GL rejects a negative size and would
    // keep the previous scissor.
    glScissor(originX + x0, originY + y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0);
}

// Counts four bytes for each shadow-map texel: a map of 2048 adds 16,777,216. The cast comes first
// so the product is computed in 64 bits.
long long WorldRenderer::uploadedBytes() const {
    return cache_->uploadedBytes() + static_cast<long long>(shadowSize_) * shadowSize_ * 4;
}

void WorldRenderer::Draw(World& world, int width, int height) {
    FrameLayout layout;
    layout.width = layout.framebufferWidth = width;
    layout.height = layout.framebufferHeight = height;
    Draw(world, layout);
}

// The framebuffer bound by the caller is the target, read here because the shadow pass and the
// view bind their own. Three paths follow: a separate view that is scaled into the target, cameras
// drawn straight into the target, or only a cleared target under the screen overlays.
void WorldRenderer::Draw(World& world, const FrameLayout& layout) {
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    const auto target = static_cast<unsigned>(bound);
    drawCalls_ = 0;
    cache_->NextFrame();
    // This can leave the shadow framebuffer bound, so each path below binds its own before
    // drawing. Doing it first also keeps the first camera's shadow pass from interrupting the
    // drawing of the picture.
    if (layout.drawView) DrawFirstShadowMap(world);
    // The framebuffer is cleared (the bars) just before it is drawn into, so on a software renderer
    // the clear and the drawing are one piece of work, not a cleared picture finished on its own.
    const auto clearTarget = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        // glClear obeys the scissor and the depth mask, so a clip or a disabled depth write left
        // by an earlier draw would leave part of the old picture or depth behind.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, layout.framebufferWidth, layout.framebufferHeight);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };

    const Camera* main = Camera::main();
    OverlayContext ctx{world,
                       layout.width,
                       layout.height,
                       main,
                       main ? main->drawWorldToCameraMatrix() : Matrix4x4(),
                       main ? main->projectionMatrix() : Matrix4x4(),
                       *cache_};
    if (layout.drawView && layout.view) {
        RenderTarget& view = *layout.view;
        view.Bind();
        // A camera over the whole screen clears the view itself: a second clear would be a pass
        // over every pixel for nothing.
        bool covered = false;
        if (const RenderScene* scene = world.FindService<RenderScene>())
            for (const Camera* cam : scene->cameras()) {
                const Rect r = cam->pixelRect();
                // One camera has to cover the picture alone. For a 540 by 960 layout, a rectangle
                // of that size at the origin counts, while two halves of 540 by 480 do not, and
                // the view is then cleared.
                covered = covered || (r.xMin() <= 0.0f && r.yMin() <= 0.0f &&
                                      r.xMax() >= static_cast<float>(layout.width) &&
                                      r.yMax() >= static_cast<float>(layout.height));
            }
        if (!covered) {
            glDisable(GL_SCISSOR_TEST);
            glDepthMask(GL_TRUE);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        // A copy, so that ctx stays as it is for the screen overlays. A view 270 wide for a layout
        // 540 wide gives scale 0.5, and a camera rectangle of 540 by 960 is drawn as 270 by 480.
        // The scale comes from the widths alone, so the view needs the layout's proportions.
        OverlayContext inView = ctx;
        inView.scale =
            layout.width > 0 ? static_cast<float>(view.width()) / static_cast<float>(layout.width) : 1.0f;
        DrawView(world, inView, view.width(), view.height());
        view.Resolve();
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        Composite(view, layout);
    } else if (layout.drawView) {
        clearTarget();
        ctx.originX = layout.originX;
        ctx.originY = layout.originY;
        DrawView(world, ctx, layout.framebufferWidth, layout.framebufferHeight);
    } else {
        clearTarget();
    }

    // Whichever path ran, the screen overlays start with the target bound, at full scale, inside
    // the bars and unclipped. They run in list order, so a later one lies over an earlier one.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    ctx.originX = layout.originX;
    ctx.originY = layout.originY;
    ctx.scale = 1.0f;
    ctx.SetViewport(Rect(0, 0, static_cast<float>(layout.width), static_cast<float>(layout.height)));
    glDisable(GL_SCISSOR_TEST);
    for (const Overlay& o : screenOverlays_) o(ctx);
    // The pointer is compared by address in ShadowMapFor, and the map behind it holds for this
    // frame only; it must not outlive the frame, as the camera may be gone by the next.
    shadowDrawnFor_ = nullptr;
    if (world.time().frameCount % 600 == 0) cache_->Sweep(600);
}

void WorldRenderer::Composite(const RenderTarget& view, const FrameLayout& layout) {
    // On a software renderer a clear is a pass over every pixel: only the bars are cleared, and
    // the scaled view takes the place of the clear in the game's rectangle. Nothing after it in the
    // window tests depth (the screen's layers are drawn over everything).
    glClearColor(0, 0, 0, 1);
    glEnable(GL_SCISSOR_TEST);
    const int fw = layout.framebufferWidth, fh = layout.framebufferHeight;
    const int x0 = layout.originX, y0 = layout.originY, x1 = x0 + layout.width, y1 = y0 + layout.height;
    const auto clearBar = [](int x, int y, int w, int h) {
        if (w <= 0 || h <= 0) return;
        glScissor(x, y, w, h);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    // The side bars take the full height and the other two only the width between them, so no
    // pixel is cleared twice. With a framebuffer of 1000 by 960 and a picture of 540 by 960 at x =
    // 230, the sides are 230 wide each and the bars below and above have no height and are
    // skipped.
    clearBar(0, 0, x0, fh);
    clearBar(x1, 0, fw - x1, fh);
    clearBar(x0, 0, x1 - x0, y0);
    clearBar(x0, y1, x1 - x0, fh - y1);
    glDisable(GL_SCISSOR_TEST);
    glViewport(x0, y0, layout.width, layout.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    if (layout.viewTint == Tint{}) {
        composite_->Use();
        glUniform1i(compositeView_, 0);
    } else {
        tintedComposite_->Use();
        glUniform1i(tintedView_, 0);
        glUniform3fv(compositeScale_, 1, layout.viewTint.scale);
        glUniform3fv(compositeOffset_, 1, layout.viewTint.offset);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, view.colorTexture());
    // A view of exactly a half (a third...) of the screen is scaled up by repeating its pixels when
    // asked: on a software renderer the filtering is most of the upscale's cost.
    const int fx = view.width() > 0 ? layout.width / view.width() : 0;
    // A view of 270 by 480 shown at 540 by 960 gives fx = 2 and fits exactly both ways. A view 360
    // wide gives fx = 1 after integer division and is filtered, as is any size that leaves a
    // remainder.
    const bool whole = fx > 1 && view.width() * fx == layout.width && view.height() * fx == layout.height;
    const GLint filter = quality_.pixelUpscale && whole ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++drawCalls_;
}

// Draws the map that the first camera will need and remembers both box and camera, so ShadowMapFor
// can hand them back. When shadows are off shadowDrawnFor_ stays null, and ShadowMapFor works out
// the box again without drawing.
void WorldRenderer::DrawFirstShadowMap(World& world) {
    shadowDrawnFor_ = nullptr;
    const RenderScene* scene = world.FindService<RenderScene>();
    if (!scene || !world.FindService<RenderSettings>()) return;
    // The camera drawn first: the lowest depth, the earliest of equals (as DrawView orders them).
    const Camera* first = nullptr;
    for (const Camera* cam : scene->cameras())
        if (!first || cam->depth < first->depth) first = cam;
    if (!first) return;
    firstShadow_ = ShadowFor(world, *first);
    if (!firstShadow_.on) return;
    DrawShadowMap(*scene, firstShadow_.lightViewProjection);
    shadowDrawnFor_ = first;
}

// Gives the light's direction and the radius even when shadows are off, because SetSurfaceUniforms
// uses both in either case. The light's matrix is worked out only when box.on is true.
WorldRenderer::ShadowBox WorldRenderer::ShadowFor(World& world, const Camera& cam) const {
    const RenderSettings& look = world.GetService<RenderSettings>();
    const RenderScene& scene = world.GetService<RenderScene>();
    ShadowBox box;
    // The sun and its shadow box, which covers the stretch in front of the camera.
    box.sun = scene.lights().empty() ? nullptr : scene.lights().front();
    box.on = box.sun && box.sun->shadows != LightShadows::None && look.shadowDistance > 0.0f;
    Vector3 lightDir = box.sun ? box.sun->direction().normalized() : Vector3(0.3f, -1, 0.4f).normalized();
    // LookRotation needs a direction to look along, so a light without one shines straight down.
    if (lightDir.sqrMagnitude() == 0.0f) lightDir = Vector3::down();
    box.lightDirection = lightDir;
    float shadowRange = Mathf::Min(look.shadowDistance, cam.farClipPlane);
    if (quality_.shadowDistance > 0.0f) shadowRange = Mathf::Min(shadowRange, quality_.shadowDistance);
    // With a range of 40 the radius is 30 and the centre lies 20 ahead. For a camera looking
    // across the light, the box then reaches from 10 behind it to 50 in front.
    const float radius = shadowRange * 0.75f;
    box.radius = radius;
    if (!box.on) return box;
    const Vector3 camPos = cam.transform()->drawPosition();
    Vector3 shadowCentre =
        camPos + cam.transform()->drawRotation() * Vector3::forward() * (shadowRange * 0.5f);
    // Up cannot serve as the reference when the light is almost vertical, as the two would be
    // nearly parallel. The limit of 0.99 switches to forward within about 8 degrees of vertical.
    const Quaternion rot = Quaternion::LookRotation(
        lightDir, std::fabs(lightDir.y) > 0.99f ? Vector3::forward() : Vector3::up());
    // Move the box in whole shadow-map texels so shadow edges do not crawl as the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(shadowSize_);
    const Vector3 right = rot * Vector3::right(), up = rot * Vector3::up();
    // With radius 32 and a map of 1024 a texel is 0.0625 wide. A centre at 10.02 is 160.32 texels,
    // rounds to 160 and moves to 10.0. The shift is at most half a texel on each axis, and the
    // grid holds still only while the radius and the light's rotation do.
    const float cx = Vector3::Dot(shadowCentre, right), cy = Vector3::Dot(shadowCentre, up);
    shadowCentre +=
        right * (std::round(cx / texel) * texel - cx) + up * (std::round(cy / texel) * texel - cy);
    // The eye stands four radii back towards the light and the depth range is eight radii, so the
    // centre is halfway through it. Casters up to four radii from the centre towards the light
    // still fall inside the box.
    const Matrix4x4 lightView = Matrix4x4::View(shadowCentre - lightDir * (radius * 4.0f), rot);
    box.lightViewProjection =
        Matrix4x4::Orthographic(-radius, radius, -radius, radius, 0.0f, radius * 8.0f) * lightView;
    return box;
}

void WorldRenderer::DrawView(World& world, const OverlayContext& ctx, int targetWidth, int targetHeight) {
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glFrontFace(GL_CW);  // our triangles are clockwise seen from the front
    cameras_.clear();
    // A copy, so sorting leaves the scene's own list alone; the member vector is kept between
    // frames to reuse its memory. Without a scene the list stays empty and the overlays are still
    // drawn.
    if (const RenderScene* scene = world.FindService<RenderScene>()) cameras_ = scene->cameras();
    // Insertion sort: stable, and it allocates nothing (std::stable_sort may).
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    for (const Camera* cam : cameras_) {
        DrawCamera(world, *cam, ctx, targetWidth, targetHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(bound));
    }
    // The last camera may have covered only part of the picture, so the overlays get the whole of
    // it back. These are drawn at the view's scale and go through Composite with it, unlike the
    // screen overlays.
    ctx.SetViewport(Rect(0, 0, static_cast<float>(ctx.width), static_cast<float>(ctx.height)));
    glDisable(GL_SCISSOR_TEST);
    for (const Overlay& o : overlays_) o(ctx);
}

struct WorldRenderer::CameraView {
    Matrix4x4 viewProjection;
    Vector3 position;
};

void WorldRenderer::DrawCamera(World& world, const Camera& cam, const OverlayContext& ctx, int targetWidth,
                               int targetHeight) {
    int vx = 0, vy = 0, vw = 0, vh = 0;
    ctx.ToTarget(cam.pixelRect(), vx, vy, vw, vh);
    if (vw <= 0 || vh <= 0 || vx >= targetWidth || vy >= targetHeight) return;
    const CameraView view = ViewOf(cam);
    // Has to come before BeginCamera: drawing a map changes the viewport, scissor and depth state
    // that BeginCamera then sets for this camera.
    const ShadowBox box = ShadowMapFor(world, cam);
    const bool sky = cam.clearFlags != CameraClearFlags::SolidColor;
    BeginCamera(cam, sky, vx, vy, vw, vh);
    SortVisible(world.GetService<RenderScene>(), view);
    SetSurfaceUniforms(world.GetService<RenderSettings>(), cam, view, box);
    // The sky is drawn after the opaque surfaces, only where they left the far depth: its pixels
    // under the ground are never shaded.
    DrawSurfaces(opaque_, false);
    if (sky) DrawSky(cam, view.viewProjection, world);
    DrawSurfaces(transparent_, true);
    EndCamera();
}

WorldRenderer::CameraView WorldRenderer::ViewOf(const Camera& cam) {
    const Matrix4x4 viewProjection = cam.projectionMatrix() * cam.drawWorldToCameraMatrix();
    return {viewProjection, cam.transform()->drawPosition()};
}

// There is a single shadow texture, so a map drawn for a later camera replaces the one before it.
// That works because each camera finishes its surfaces before the next asks for its map.
WorldRenderer::ShadowBox WorldRenderer::ShadowMapFor(World& world, const Camera& cam) {
    if (&cam == shadowDrawnFor_) return firstShadow_;
    const ShadowBox box = ShadowFor(world, cam);
    if (box.on) {
        // DrawShadowMap leaves its own framebuffer bound, and the camera still has to draw into
        // the one that was bound before.
        GLint bound = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        DrawShadowMap(world.GetService<RenderScene>(), box.lightViewProjection);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(bound));
    }
    return box;
}

void WorldRenderer::BeginCamera(const Camera& cam, bool sky, int x, int y, int w, int h) {
    glViewport(x, y, w, h);
    // The viewport does not limit glClear; only the scissor keeps this camera from wiping the
    // pictures of others beside it.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // With a sky every pixel is written, so only the depth is cleared.
    if (!sky) glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
    glClear(sky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void WorldRenderer::SortVisible(const RenderScene& scene, const CameraView& view) {
    opaque_.clear();
    transparent_.clear();
    const Frustum frustum(view.viewProjection);
    for (const Renderer* rd : scene.renderers()) {
        if (!rd->drawsSurface()) continue;
        const Mesh* mesh = rd->mesh();
        if (!mesh) continue;
        const Matrix4x4 model = rd->transform()->drawMatrix();
        const Bounds b = mesh->bounds().Transformed(model);
        if (!frustum.Sees(b)) continue;
        // A renderer with both kinds of material is drawn in both passes, each with its own.
        bool blended = false, solid = rd->materials.empty();
        // The conditional picks which of the two flags to set. One opaque and one see-through
        // material set both, and the renderer enters both lists; with no materials at all it
        // starts as solid and is drawn with the default material.
        for (const Material& m : rd->materials) (m.transparent() ? blended : solid) = true;
        // The squared distance from the camera to the centre of the box sorts the same as the
        // distance itself and saves a square root.
        const Item item{rd, mesh, model, (b.center - view.position).sqrMagnitude()};
        if (solid) opaque_.push_back(item);
        if (blended) transparent_.push_back(item);
    }
    // Opaque surfaces near to far, so the depth test skips shading what they hide; see-through
    // ones far to near, so each blends over what is behind it.
    std::sort(opaque_.begin(), opaque_.end(),
              [](const Item& a, const Item& b) { return a.distance < b.distance; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

// Uniform values stay with the program, so setting them once serves both passes of the camera,
// even though the sky switches programs in between.
void WorldRenderer::SetSurfaceUniforms(const RenderSettings& look, const Camera& cam, const CameraView& view,
                                       const ShadowBox& box) {
    surface_->Use();
    const SurfaceUniforms& u = *u_;
    SetMatrix(u.viewProjection, view.viewProjection);
    SetMatrix(u.lightViewProjection, box.lightViewProjection);
    glUniform3f(u.lightDirection, box.lightDirection.x, box.lightDirection.y, box.lightDirection.z);
    const Color lightColor = box.sun ? box.sun->color * box.sun->intensity : Color::black();
    SetColor3(u.lightColor, lightColor);
    SetColor3(u.ambient, look.ambientLight);
    glUniform1f(u.shadowStrength, box.on ? Mathf::Clamp01(box.sun->shadowStrength) : 0.0f);
    // A few centimetres towards the light, as a fraction of the shadow box's depth, keeps lit
    // surfaces from shadowing themselves without lifting shadows off the objects that cast them.
    glUniform1f(u.shadowBias, box.on ? 0.04f / (box.radius * 8.0f) : 0.0f);
    // One and a half shadow texels in world units: radius 32 and a map of 1024 give 1.5 * 0.0625 =
    // 0.09375.
    glUniform1f(u.shadowNormalOffset, 1.5f * 2.0f * box.radius / static_cast<float>(shadowSize_));
    glUniform3f(u.cameraPosition, view.position.x, view.position.y, view.position.z);
    // Fog fades into what lies behind the surfaces, the flat background or the sky's horizon, so
    // distant objects do not stand out against it.
    const Color fogColor =
        cam.clearFlags == CameraClearFlags::SolidColor ? cam.backgroundColor : look.skyHorizonColor;
    SetColor3(u.fogColor, fogColor);
    if (look.fog)
        glUniform2f(u.fogRange, look.fogStart(cam.farClipPlane), look.fogEnd(cam.farClipPlane));
    else
        glUniform2f(u.fogRange, 0.0f, 0.0f);
    glUniform1i(u.texture, 0);
    glUniform1i(u.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // DrawBatches binds to whichever unit is active. Left on unit 1, it would replace the shadow
    // map with a surface's texture.
    glActiveTexture(GL_TEXTURE0);
}

void WorldRenderer::DrawSurfaces(const std::vector<Item>& items, bool blended) {
    surface_->Use();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (blended) {
        // Blended over what is behind, leaving the depth as the opaque surfaces left it.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    CollectPieces(items, blended);
    // Only opaque surfaces may be reordered to merge copies. See-through ones must keep the
    // far-to-near order from SortVisible.
    MakeBatches(!blended);
    DrawBatches();
}

// The see-through pass leaves blending on and depth writes off; the overlays and the next camera
// should not inherit either, nor this camera's clip.
void WorldRenderer::EndCamera() {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void WorldRenderer::CollectPieces(const std::vector<Item>& items, bool blended) {
    static const Material kDefault;
    pieces_.clear();
    for (const Item& it : items) {
        const GpuMesh* g = cache_->Get(*it.mesh);
        if (!g) continue;
        // One piece is reused for all the renderer's sub-meshes: the fields set here are shared,
        // those set in the loop are overwritten each time, and push_back stores a copy.
        Piece p;
        p.batch.mesh = g;
        p.batch.mirrored = Mirrored(it.model);
        p.batch.distance = it.distance;
        Instance& in = p.instance;
        ColumnMajor(it.model, in.model);
        // The inverse transpose keeps normals at right angles to a surface under uneven scale: a
        // model scaled by (2, 1, 1) scales its normals by (0.5, 1, 1).
        const Matrix4x4 n = it.model.inverse().transpose();
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) in.normal[c * 3 + r] = n.at(r, c);
        // The flags are, in order, unlit, receives shadows and has a texture.
        in.flags[1] = it.renderer->receiveShadows ? 1.0f : 0.0f;
        const auto& mats = it.renderer->materials;
        for (size_t s = 0; s < g->subMeshes.size(); ++s) {
            if (!mats.empty() && s >= mats.size()) break;  // sub-meshes without a material are not drawn
            // SortVisible puts a renderer without materials in the opaque list only, so the
            // default material skips the test for the current pass.
            const Material& m = mats.empty() ? kDefault : mats[s];
            // In the blended pass only the see-through materials of a renderer are drawn, and the reverse.
            if (blended != m.transparent() && !mats.empty()) continue;
            const auto& range = g->subMeshes[s];
            if (range.count == 0) continue;
            p.batch.first = range.first;
            p.batch.count = range.count;
            p.batch.texture = m.mainTexture ? cache_->Get(*m.mainTexture) : cache_->white();
            const float color[4] = {m.color.r, m.color.g, m.color.b, m.color.a};
            const float placement[4] = {m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                                        m.mainTextureOffset.y};
            std::copy(color, color + 4, in.color);
            std::copy(placement, placement + 4, in.textureScaleOffset);
            in.flags[0] = m.unlit ? 1.0f : 0.0f;
            in.flags[2] = m.mainTexture ? 1.0f : 0.0f;
            pieces_.push_back(p);
        }
    }
}

// Joins neighbouring pieces that draw the same range with the same texture and winding. Merged,
// pieces A, B, A are sorted to A, A, B and give two batches; unmerged they keep their order and
// give three.
void WorldRenderer::MakeBatches(bool merge) {
    auto sameRun = [](const Batch& a, const Batch& b) {
        return a.mesh == b.mesh && a.first == b.first && a.count == b.count && a.texture == b.texture &&
               a.mirrored == b.mirrored;
    };
    if (merge)
        std::sort(pieces_.begin(), pieces_.end(), [](const Piece& x, const Piece& y) {
            const Batch &a = x.batch, &b = y.batch;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.first != b.first) return a.first < b.first;
            if (a.texture != b.texture) return a.texture < b.texture;
            if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
            // Nearest first within a run. The batch below is copied from the run's first piece, so
            // this is what gives it the distance of its nearest copy.
            return a.distance < b.distance;
        });
    batches_.clear();
    instances_.clear();
    for (const Piece& p : pieces_) {
        if (batches_.empty() || !sameRun(batches_.back(), p.batch)) {
            batches_.push_back(p.batch);
            // Batches refer to their instances by position, so sorting the batches afterwards
            // leaves the instances where they are.
            batches_.back().instanceFirst = instances_.size();
            batches_.back().instanceCount = 0;
        }
        ++batches_.back().instanceCount;
        instances_.push_back(p.instance);
    }
    // Each batch is as near as its nearest copy.
    if (merge)
        std::sort(batches_.begin(), batches_.end(),
                  [](const Batch& a, const Batch& b) { return a.distance < b.distance; });
}

void WorldRenderer::DrawBatches() {
    if (batches_.empty()) return;
    // This binding is not part of a vertex array, so it lasts while the loop switches arrays, and
    // each glVertexAttribPointer call records it as its source.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // orphaned: no wait for the last frame's
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());
    unsigned boundTexture = 0;
    for (const Batch& b : batches_) {
        glBindVertexArray(b.mesh->vao);
        // GL 3.3 has no draw call with a base instance, so the attribute pointers themselves are
        // moved to the batch's first instance. A batch with instanceFirst 5 starts five instance
        // sizes into the buffer.
        const size_t base = b.instanceFirst * sizeof(Instance);
        const auto attribute = [&](int location, int floats, size_t offset) {
            glEnableVertexAttribArray(static_cast<GLuint>(location));
            glVertexAttribPointer(static_cast<GLuint>(location), floats, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + offset));
            glVertexAttribDivisor(static_cast<GLuint>(location), 1);
        };
        // A matrix takes one location per column: the model fills 3 to 6 and the normal matrix 7
        // to 9, followed by single vectors at 10, 11 and 12. These numbers have to agree with the
        // inputs of both the surface and the shadow vertex shader.
        for (int c = 0; c < 4; ++c)
            attribute(3 + c, 4, offsetof(Instance, model) + static_cast<size_t>(c) * 16);
        for (int c = 0; c < 3; ++c)
            attribute(7 + c, 3, offsetof(Instance, normal) + static_cast<size_t>(c) * 12);
        attribute(10, 4, offsetof(Instance, color));
        attribute(11, 4, offsetof(Instance, textureScaleOffset));
        attribute(12, 3, offsetof(Instance, flags));
        // Neighbouring batches with the same texture bind it once. Counting starts from 0 because
        // earlier code may have bound anything, and a batch with texture 0 leaves the binding
        // alone.
        if (b.texture && b.texture != boundTexture) glBindTexture(GL_TEXTURE_2D, b.texture);
        boundTexture = b.texture;
        // Mirroring reverses the winding on screen, so the front face is reversed with it;
        // otherwise culling would remove the visible side.
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        // The last pointer is a byte offset into the index buffer: first = 30 means byte 120.
        glDrawElementsInstanced(GL_TRIANGLES, b.count, GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<uintptr_t>(b.first) * sizeof(uint32_t)),
                                static_cast<GLsizei>(b.instanceCount));
        ++drawCalls_;
    }
    glFrontFace(GL_CW);
}

void WorldRenderer::DrawShadowMap(const RenderScene& scene, const Matrix4x4& lightViewProjection) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides cast, so an open or thin mesh throws a shadow whichever way it faces the light.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more on surfaces steep to it, so that lit surfaces
    // do not shadow themselves.
    glPolygonOffset(1.5f, 2.0f);
    shadow_->Use();
    SetMatrix(shadowLightVp_, lightViewProjection);
    // Every caster whole (all its sub-meshes in one range), copies of a mesh in one call.
    const Frustum box(lightViewProjection);
    pieces_.clear();
    for (const Renderer* rd : scene.renderers()) {
        if (!rd->castsShadows()) continue;
        const Mesh* mesh = rd->mesh();
        if (!mesh) continue;
        const Matrix4x4 model = rd->transform()->drawMatrix();
        // Tested against the light's box and not the camera's view, since an object out of sight
        // can still throw its shadow into the picture.
        if (!box.Sees(mesh->bounds().Transformed(model))) continue;
        const GpuMesh* g = cache_->Get(*mesh);
        if (!g || g->subMeshes.empty()) continue;
        Piece p;
        p.batch.mesh = g;
        p.batch.first = g->subMeshes.front().first;
        // From the start of the first sub-mesh to the end of the last: ranges (0, 36) and (36, 12)
        // give 48 indices. This relies on the sub-meshes lying one after another in the index
        // buffer.
        p.batch.count = g->subMeshes.back().first + g->subMeshes.back().count - p.batch.first;
        if (p.batch.count <= 0) continue;
        ColumnMajor(model, p.instance.model);
        pieces_.push_back(p);
    }
    MakeBatches(true);
    DrawBatches();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

void WorldRenderer::DrawSky(const Camera& cam, const Matrix4x4& viewProjection, World& world) {
    const RenderSettings& look = world.GetService<RenderSettings>();
    const Vector3 p = cam.transform()->drawPosition();
    glEnable(GL_DEPTH_TEST);
    // The sky lies at the far depth, the very value the clear left. A strict less-than would
    // reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_->Use();
    SetMatrix(skyInverseVp_, viewProjection.inverse());
    glUniform3f(skyCamera_, p.x, p.y, p.z);
    SetColor3(skyTop_, look.skyTopColor);
    SetColor3(skyHorizon_, look.skyHorizonColor);
    glBindVertexArray(emptyVao_);
    // Six vertices, two triangles, for each cell of the grid: 4 columns by 3 rows would be 72. No
    // vertex data is bound, so the shader has to place them by vertex number.
    glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6);
    glDepthMask(GL_TRUE);
    ++drawCalls_;
}

}  // namespace engine::gl
