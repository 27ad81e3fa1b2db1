#include "app/WindowRunner.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/window/PngFile.h"
#include "engine/window/RenderTarget.h"
#include "engine/audio/AudioSystem.h"
#include "engine/particles/ParticleSystemManager.h"
#include "engine/window/audio/SdlAudio.h"
#include "engine/window/ParticleRenderer.h"
#include "engine/window/UiRenderer.h"
#include "engine/window/Window.h"
#include "engine/window/WorldRenderer.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
// Multisampling smooths the edges of the world's surfaces.
constexpr int kSamples = 4;


}  // namespace

struct WindowSession::State {
    const Options* options = nullptr;
    engine::Window window;
    engine::gl::RenderTarget target;
    std::vector<uint8_t> pixels;
    engine::gl::WorldRenderer renderer;
    engine::gl::ParticleRenderer particles;
    engine::gl::UiRenderer ui;
    bool drawn = false;
    std::unique_ptr<ScreenshotHost> host;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<ScriptRunner> runner;
    Clock::time_point last;
    bool first = true;

    void FitTarget() {
        const engine::Rect r = window.gameRect();
        const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
        if (w != target.width() || h != target.height()) target.Resize(w, h, kSamples);
        world->input().SetScreenSize(w, h);
    }

    bool Frame() {
        if (!window.PollEvents(world->input())) return false;
        FitTarget();
        const int fps = world->time().targetFrameRate > 0 ? world->time().targetFrameRate : 60;
        const auto budget = std::chrono::duration<double>(1.0 / fps);
        Clock::time_point now = Clock::now();
        // Without vsync (or faster than the target) wait out the rest of the frame.
        if (now - last < budget) {
            std::this_thread::sleep_for(budget - (now - last));
            now = Clock::now();
        }
        const float dt = first ? 1.0f / static_cast<float>(fps) : std::chrono::duration<float>(now - last).count();
        first = false;
        last = now;
        world->Tick(dt);  // the world cuts a stall to its maximum frame time
        window.Present(target);
        return true;
    }
};

WindowSession::WindowSession() = default;

// Members go in reverse: the runner and the world before the renderers and the window that draw it.
WindowSession::~WindowSession() = default;

bool WindowSession::Start(const Options& o, const Script* script, GameHost& host, WindowRun& result) {
    s_ = std::make_unique<State>();
    State& s = *s_;
    s.options = &o;
    engine::WindowSettings settings;
    if (!s.window.Open(settings, result.error)) {
        result.notOpened = true;
        return false;
    }
    std::string error;
    if (!s.renderer.Init(error) || !s.particles.Init(error) || !s.ui.Init(error)) {
        result.notOpened = true;
        result.error = "cannot draw: " + error;
        return false;
    }
    // Over the world: the particles, the UI canvases, then the immediate-mode labels (the last two
    // come in the UI's list in that order).
    s.renderer.AddOverlay([&s](const engine::gl::OverlayContext& ctx) {
        if (const auto* ps = ctx.world.FindService<engine::ParticleSystemManager>())
            s.particles.Draw(ctx, ps->systems());
    });
    s.renderer.AddOverlay([&s](const engine::gl::OverlayContext& ctx) { s.ui.Draw(ctx); });
    auto shoot = [&s](const std::string& file, std::string& err) {
        if (!s.drawn) {
            err = "screenshot: nothing has been drawn yet";
            return HostResult::Failed;
        }
        s.target.ReadPixels(s.pixels);
        if (!engine::WritePng(file, s.target.width(), s.target.height(), s.pixels, err)) return HostResult::Failed;
        return HostResult::Ok;
    };
    s.host = std::make_unique<ScreenshotHost>(host, shoot);

    s.world = std::make_unique<engine::World>();
    engine::World& world = *s.world;
    // Sound through the sound card (or silence, said once, when there is none).
    world.GetService<engine::AudioSystem>().SetBackend(engine::CreateSdlAudioBackend());
    s.FitTarget();
    world.AddPhaseHook(engine::FramePhase::Draw, [&s] {
        s.target.Bind();
        s.renderer.Draw(*s.world, s.target.width(), s.target.height());
        s.target.Resolve();
        s.drawn = true;
    });
    if (!s.host->Boot(world, o, error)) {
        std::fprintf(stderr, "sixer: %s\n", error.c_str());
        result.exitCode = kExitBadInput;
        return false;
    }

    RunnerConfig config;
    config.script = script;
    config.maxSeconds = o.maxSeconds;
    s.last = Clock::now();
    s.runner = std::make_unique<ScriptRunner>(world, *s.host, config, [&s] { return s.Frame(); });
    return true;
}

bool WindowSession::Step() { return s_ && s_->runner && s_->runner->Step(); }

WindowRun WindowSession::Finish() {
    State& s = *s_;
    WindowRun result;
    result.exitCode = s.runner->exitCode();
    const Options& o = *s.options;
    if (!o.screenshotPath.empty()) {
        std::string error;
        if (s.drawn) {
            s.target.ReadPixels(s.pixels);
            if (!engine::WritePng(o.screenshotPath, s.target.width(), s.target.height(), s.pixels, error)) {
                std::fprintf(stderr, "sixer: %s\n", error.c_str());
                if (result.exitCode == kExitOk) result.exitCode = kExitBadInput;
            }
        } else {
            std::fprintf(stderr, "sixer: no screenshot written: no frame was drawn\n");
            if (result.exitCode == kExitOk) result.exitCode = kExitBadInput;
        }
    }
    s.host->Shutdown(*s.world);
    return result;
}

WindowRun RunWindow(const Options& o, const Script* script, GameHost& host) {
    WindowSession session;
    WindowRun result;
    if (!session.Start(o, script, host, result)) return result;
    while (session.Step()) {
    }
    return session.Finish();
}

}  // namespace app
