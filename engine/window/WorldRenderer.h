#pragma once
// Draws a world's frame with OpenGL: for every enabled camera in depth order, the sky, the shadow
// map of the sun, the opaque surfaces, then the transparent ones back to front; then the layers
// added with AddOverlay in the order added: first the view's (particles, world-space canvases, which
// share the world's depth), then the screen's (screen-space canvases, the immediate-mode labels).
// The 3D view can go through an off-screen target (multisampled, or smaller than the screen and
// scaled up); the screen's layers are always drawn at full size.
// Needs a current GL context; uses only what OpenGL ES 3.0 also has.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/scene/World.h"

namespace engine {
class Camera;
class Light;
class Renderer;
class Mesh;
class RenderScene;
class RenderSettings;
}  // namespace engine

namespace engine::gl {

class GpuCache;
struct GpuMesh;
class RenderTarget;
class ShaderProgram;

// What an overlay gets to draw with: the screen's size and the camera matrices of the main camera,
// and where the screen lies in the bound framebuffer (its lower-left corner and the framebuffer's
// pixels per screen pixel).
struct OverlayContext {
    World& world;
    int width = 0, height = 0;
    const Camera* camera = nullptr;  // the main camera, may be absent
    Matrix4x4 view, projection;
    GpuCache& cache;
    int originX = 0, originY = 0;
    float scale = 1.0f;

    // A rectangle in screen pixels as framebuffer pixels, rounded to whole pixels.
    void ToTarget(const Rect& screen, int& x, int& y, int& w, int& h) const;
    // Sets the viewport (and the scissor box) to a rectangle of the screen.
    void SetViewport(const Rect& screen) const;
    void SetScissor(const Rect& screen) const;
};

enum class OverlayLayer { View, Screen };

// A colour map rgb * scale + offset: what translucent rectangles over the whole screen do to
// everything under them, so a dim can be folded into what is drawn before it instead of blending
// a pass over every pixel.
struct Tint {
    float scale[3] = {1, 1, 1};
    float offset[3] = {0, 0, 0};
    // This map, then a rectangle of colour (r, g, b) and alpha a over it.
    Tint Then(float r, float g, float b, float a) const {
        Tint t;
        const float c[3] = {r, g, b};
        for (int i = 0; i < 3; ++i) {
            t.scale[i] = scale[i] * (1.0f - a);
            t.offset[i] = offset[i] * (1.0f - a) + c[i] * a;
        }
        return t;
    }
    bool operator==(const Tint&) const = default;
};

// Where one frame goes: the game's screen at (originX, originY) of the bound framebuffer, whose
// whole size is cleared to black first (the bars), and the target the 3D view is drawn into when
// it is not drawn straight into the framebuffer.
struct FrameLayout {
    int width = 0, height = 0;
    int originX = 0, originY = 0;
    int framebufferWidth = 0, framebufferHeight = 0;
    RenderTarget* view = nullptr;
    bool drawView = true;  // false: only the screen's layer (the view would be hidden)
    Tint viewTint;         // applied to the view as it is scaled into the framebuffer
};

class WorldRenderer {
  public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // What a pixel may cost: the shadow map's size in texels a side, how far ahead of the camera
    // it reaches at most (0: the scene's shadow distance; a shorter reach puts its texels where the
    // batsman and the ball are), one filtered shadow lookup instead of four (harder edges for a
    // quarter of the work), and the sun's angle and the fog worked out per vertex instead of per
    // pixel; and a 3D view drawn at exactly a half (a third...) of the screen scaled up by
    // repeating its pixels instead of filtering them. Set before Init.
    struct Quality {
        int shadowMapSize = 2048;
        float shadowDistance = 0.0f;
        bool oneShadowTap = false;
        bool perVertexLight = false;
        bool pixelUpscale = false;
    };
    void SetQuality(Quality quality) { quality_ = quality; }

    // Compiles the shaders; false with the reason.
    bool Init(std::string& error);
    // Draws into the bound framebuffer, `width` x `height` pixels (the game's screen).
    void Draw(World& world, int width, int height);
    void Draw(World& world, const FrameLayout& layout);

    using Overlay = std::function<void(const OverlayContext&)>;
    void AddOverlay(Overlay overlay, OverlayLayer layer = OverlayLayer::View) {
        (layer == OverlayLayer::View ? overlays_ : screenOverlays_).push_back(std::move(overlay));
    }

    GpuCache& cache() { return *cache_; }
    int shadowMapSize() const { return shadowSize_; }
    // Counts of the last frame, for tests and benchmarks.
    int drawCalls() const { return drawCalls_; }
    // The meshes, textures and shadow map handed to the driver.
    long long uploadedBytes() const;

  private:
    struct Item {
        const Renderer* renderer;
        const Mesh* mesh;
        Matrix4x4 model;
        float distance;
    };
    struct SurfaceUniforms;
    // One copy of a mesh as the shaders read it per instance.
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
        float textureScaleOffset[4];
        float flags[3];  // unlit, receives shadows, textured
    };
    // A run of copies of one mesh's index range drawn with one texture in one call.
    struct Batch {
        const GpuMesh* mesh = nullptr;
        int first = 0, count = 0;  // index range
        unsigned texture = 0;
        bool mirrored = false;
        size_t instanceFirst = 0, instanceCount = 0;
        float distance = 0.0f;
    };
    struct Piece {
        Batch batch;
        Instance instance;
    };

    // The sun's shadow box for a camera: where the map covers and how it is read.
    struct ShadowBox {
        const Light* sun = nullptr;
        bool on = false;
        Vector3 lightDirection;
        float radius = 0.0f;
        Matrix4x4 lightViewProjection;
    };
    ShadowBox ShadowFor(World& world, const Camera& cam) const;
    // Draws the first camera's shadow map before anything else of the frame: on a software renderer
    // a pass between the frame's clear and its surfaces costs a picture finished twice.
    void DrawFirstShadowMap(World& world);

    void DrawView(World& world, const OverlayContext& placement, int targetWidth, int targetHeight);
    // One camera's picture: its shadow map, then its surfaces, sky and see-through surfaces.
    void DrawCamera(World& world, const Camera& cam, const OverlayContext& placement, int targetWidth,
                    int targetHeight);
    struct CameraView;  // its view-projection and position
    static CameraView ViewOf(const Camera& cam);
    // The camera's shadow box, its map drawn unless the frame's first map was drawn for it.
    ShadowBox ShadowMapFor(World& world, const Camera& cam);
    void BeginCamera(const Camera& cam, bool sky, int x, int y, int w, int h);
    // Fills opaque_ and transparent_ with what the camera sees, in drawing order.
    void SortVisible(const RenderScene& scene, const CameraView& view);
    void SetSurfaceUniforms(const RenderSettings& look, const Camera& cam, const CameraView& view,
                            const ShadowBox& box);
    void DrawSurfaces(const std::vector<Item>& items, bool blended);
    void EndCamera();
    // Turns the items into batches: with `merge`, copies of the same mesh, range and texture become
    // one batch, and the batches go near to far; without it, the items' order is kept.
    void CollectPieces(const std::vector<Item>& items, bool blended);
    void MakeBatches(bool merge);
    void DrawBatches();
    void DrawShadowMap(const RenderScene& scene, const Matrix4x4& lightViewProjection);
    void DrawSky(const Camera& cam, const Matrix4x4& viewProjection, World& world);

    std::unique_ptr<GpuCache> cache_;
    // Scales the view up into the game's rectangle of the bound framebuffer, clearing only the bars.
    void Composite(const RenderTarget& view, const FrameLayout& layout);

    std::unique_ptr<ShaderProgram> surface_, shadow_, sky_, composite_, tintedComposite_;
    std::unique_ptr<SurfaceUniforms> u_;
    int shadowLightVp_ = -1;
    int skyInverseVp_ = -1, skyCamera_ = -1, skyTop_ = -1, skyHorizon_ = -1, compositeView_ = -1,
        tintedView_ = -1, compositeScale_ = -1, compositeOffset_ = -1;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0, emptyVao_ = 0, instanceVbo_ = 0;
    int shadowSize_ = 2048;
    // The sky's grid: its rows a few degrees of view apart, where the gradient is steepest too.
    static constexpr int kSkyColumns = 8, kSkyRows = 48;
    Quality quality_;
    std::vector<Camera*> cameras_;
    const Camera* shadowDrawnFor_ = nullptr;  // whose map DrawFirstShadowMap drew this frame
    ShadowBox firstShadow_;
    std::vector<Item> opaque_, transparent_;
    std::vector<Piece> pieces_;
    std::vector<Batch> batches_;
    std::vector<Instance> instances_;
    std::vector<Overlay> overlays_, screenOverlays_;
    int drawCalls_ = 0;
};

}  // namespace engine::gl
