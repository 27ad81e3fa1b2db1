#pragma once
// Draws a world's frame with OpenGL: for every enabled camera in depth order, the sky, the shadow
// map of the sun, the opaque surfaces, then the transparent ones back to front; then the layers
// added with AddOverlay (particles, the UI canvas, the immediate-mode labels) in the order added.
// Needs a current GL context; uses only what OpenGL ES 3.0 also has.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/scene/World.h"

namespace engine {
class Camera;
class Renderer;
class Mesh;
class RenderScene;
}  // namespace engine

namespace engine::gl {

class GpuCache;
class ShaderProgram;

// What an overlay gets to draw with: the target's size and the camera matrices of the main camera.
struct OverlayContext {
    World& world;
    int width = 0, height = 0;
    const Camera* camera = nullptr;  // the main camera, may be absent
    Matrix4x4 view, projection;
    GpuCache& cache;
};

class WorldRenderer {
public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Compiles the shaders; false with the reason.
    bool Init(std::string& error);
    // Draws into the bound framebuffer, `width` x `height` pixels (the game's screen).
    void Draw(World& world, int width, int height);

    using Overlay = std::function<void(const OverlayContext&)>;
    void AddOverlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }

    GpuCache& cache() { return *cache_; }
    int shadowMapSize() const { return shadowSize_; }
    // Counts of the last frame, for tests and benchmarks.
    int drawCalls() const { return drawCalls_; }

private:
    struct Item {
        const Renderer* renderer;
        const Mesh* mesh;
        Matrix4x4 model;
        float distance;
    };
    struct SurfaceUniforms;

    void DrawCamera(World& world, const Camera& cam, unsigned targetFbo, int width, int height);
    void DrawShadowMap(const RenderScene& scene, const Matrix4x4& lightViewProjection);
    void DrawItem(const Item& item, bool blended);
    void DrawSky(const Camera& cam, const Matrix4x4& viewProjection, World& world);

    std::unique_ptr<GpuCache> cache_;
    std::unique_ptr<ShaderProgram> surface_, shadow_, sky_;
    std::unique_ptr<SurfaceUniforms> u_;
    int shadowModel_ = -1, shadowLightVp_ = -1;
    int skyInverseVp_ = -1, skyCamera_ = -1, skyTop_ = -1, skyHorizon_ = -1;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0, emptyVao_ = 0;
    int shadowSize_ = 2048;
    std::vector<Camera*> cameras_;
    std::vector<Item> opaque_, transparent_;
    std::vector<Overlay> overlays_;
    int drawCalls_ = 0;
};

}  // namespace engine::gl
