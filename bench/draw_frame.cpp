// Drawing one frame of a busy scene at phone resolution (1080 x 1920) with OpenGL, off-screen in a
// hidden window: 150 boxes, 40 small meshes, the sun's shadows, sky and fog. Under Xvfb this
// measures Mesa's software renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/window/RenderTarget.h"
#include "engine/window/Window.h"
#include "engine/window/WorldRenderer.h"

namespace {

using namespace engine;

constexpr int kWidth = 1080, kHeight = 1920;

void BuildScene(World& world) {
    world.MakeCurrent();
    world.input().SetScreenSize(kWidth, kHeight);
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->farClipPlane = 500.0f;
    cam->transform()->SetPosition({0, 6, -12});
    cam->transform()->SetRotation(Quaternion::Euler(15, 0, 0));
    world.CreateGameObject("Sun")->AddComponent<Light>()->transform()->SetRotation(Quaternion::Euler(50, 30, 0));

    GameObject* ground = world.CreateGameObject("Ground");
    ground->AddComponent<MeshFilter>(Mesh::Box({80, 1, 400}));
    ground->AddComponent<MeshRenderer>(Material(Color::FromBytes(70, 160, 70)));
    ground->transform()->SetPosition({0, -0.5f, 150});

    // One shared mesh per shape, as scenery built from templates shares them.
    const auto box = Mesh::Box();
    const std::shared_ptr<Mesh> small[4] = {Mesh::Sphere(0.5f), Mesh::Cylinder(0.3f, 1.0f), Mesh::Cone(0.4f, 1.0f), Mesh::Capsule(0.3f, 1.2f)};
    Random::InitState(7);
    for (int i = 0; i < 150; ++i) {
        GameObject* go = world.CreateGameObject("Box");
        go->AddComponent<MeshFilter>(box);
        go->AddComponent<MeshRenderer>(Material(Color(Random::Range(0.3f, 1.0f), Random::Range(0.3f, 1.0f), 0.6f)));
        go->transform()->SetPosition({Random::Range(-30.0f, 30.0f), 1.0f, Random::Range(0.0f, 300.0f)});
        go->transform()->SetLocalScale({Random::Range(1.0f, 4.0f), Random::Range(1.0f, 6.0f), Random::Range(1.0f, 4.0f)});
    }
    for (int i = 0; i < 40; ++i) {
        GameObject* go = world.CreateGameObject("Prop");
        go->AddComponent<MeshFilter>(small[i % 4]);
        go->AddComponent<MeshRenderer>(Material(Color::FromBytes(240, 200, 60)));
        go->transform()->SetPosition({Random::Range(-8.0f, 8.0f), 0.6f, Random::Range(0.0f, 40.0f)});
    }
}

void BM_DrawFrame(benchmark::State& state) {
    Window window;
    WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    std::string error;
    if (!window.Open(settings, error)) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    gl::RenderTarget target;
    auto renderer = std::make_unique<gl::WorldRenderer>();
    if (!renderer->Init(error) || !target.Resize(kWidth, kHeight)) {
        state.SkipWithError(error.c_str());
        return;
    }
    World world;
    BuildScene(world);
    target.Bind();
    renderer->Draw(world, kWidth, kHeight);  // uploads the meshes once
    gl::RenderTarget::Finish();
    for (auto _ : state) {
        target.Bind();
        renderer->Draw(world, kWidth, kHeight);
        gl::RenderTarget::Finish();
    }
    state.counters["draw_calls"] = renderer->drawCalls();
    renderer.reset();
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
