// Drawing one frame of a busy scene at phone resolution (1080 x 1920) with OpenGL, off-screen in a
// hidden window: 150 boxes, 40 small meshes, the sun's shadows, sky and fog, 200 particles and a
// full HUD (panels, icons, a filled bar and labels). Under Xvfb this measures Mesa's software
// renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/ParticleRenderer.h"
#include "engine/window/UiRenderer.h"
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

void BuildEffectsAndHud(World& world) {
    GameObject* fx = world.CreateGameObject("Sparks");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSpeed = 0.0f;
    ps->startLifetime = 1000.0f;
    ps->startSize = ParticleRange(0.2f, 0.6f);
    ps->shape = ParticleSystemShape::Sphere;
    ps->shapeRadius = 3.0f;
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    fx->transform()->SetPosition({0, 2, 6});
    ps->Emit(200);

    GameObject* canvas = world.CreateGameObject<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    auto element = [&](const char* name, Vector2 anchor, Vector2 pos, Vector2 size) {
        GameObject* go = world.CreateGameObject<RectTransform>(name, canvas->transform());
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchors(anchor, anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go;
    };
    // The upper strip: wallet, distance bar and labels; the lower bar: six buttons with icons.
    element("Top", {0.5f, 1}, {0, -120}, {1080, 240})->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.4f));
    Image* bar = element("Bar", {0.5f, 1}, {0, -200}, {800, 40})->AddComponent<Image>();
    bar->SetType(Image::Type::Filled);
    bar->SetFillAmount(0.6f);
    for (int i = 0; i < 6; ++i) {
        const float x = -450.0f + 180.0f * static_cast<float>(i);
        element("Button", {0.5f, 0}, {x, 120}, {160, 160})->AddComponent<Image>()->SetColor(Color(0.2f, 0.4f, 0.9f));
        element("Icon", {0.5f, 0}, {x, 130}, {90, 90})->AddComponent<Image>();
        Text* t = element("Caption", {0.5f, 0}, {x, 60}, {160, 40})->AddComponent<Text>();
        t->SetText("LEVEL " + std::to_string(i + 1));
        t->SetFontSize(28);
        t->SetAlignment(TextAnchor::MiddleCenter);
    }
    const char* labels[] = {"12500", "250m", "Reach 300 meters to level up", "BEST 212m", "x2"};
    for (int i = 0; i < 5; ++i) {
        Text* t = element("Label", {0.5f, 1}, {0, -60.0f - 60.0f * static_cast<float>(i)}, {900, 60})->AddComponent<Text>();
        t->SetText(labels[i]);
        t->SetFontSize(44);
        t->SetAlignment(TextAnchor::MiddleCenter);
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
    auto particles = std::make_unique<gl::ParticleRenderer>();
    auto ui = std::make_unique<gl::UiRenderer>();
    if (!renderer->Init(error) || !particles->Init(error) || !ui->Init(error) || !target.Resize(kWidth, kHeight)) {
        state.SkipWithError(error.c_str());
        return;
    }
    World world;
    BuildScene(world);
    BuildEffectsAndHud(world);
    renderer->AddOverlay([&](const gl::OverlayContext& ctx) {
        particles->Draw(ctx, world.GetService<ParticleSystemManager>().systems());
    });
    renderer->AddOverlay([&](const gl::OverlayContext& ctx) { ui->Draw(ctx); });
    target.Bind();
    renderer->Draw(world, kWidth, kHeight);  // uploads the meshes once
    gl::RenderTarget::Finish();
    for (auto _ : state) {
        target.Bind();
        renderer->Draw(world, kWidth, kHeight);
        gl::RenderTarget::Finish();
    }
    state.counters["draw_calls"] = renderer->drawCalls() + ui->drawCalls() + 1;
    state.counters["particles"] = particles->particlesDrawn();
    ui.reset();
    particles.reset();
    renderer.reset();
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
