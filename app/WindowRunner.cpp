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

WindowRun RunWindow(const Options& o, const Script* script, GameHost& host) {
    WindowRun result;
    engine::Window window;
    engine::WindowSettings settings;
    if (!window.Open(settings, result.error)) {
        result.notOpened = true;
        return result;
    }
    engine::gl::RenderTarget target;
    std::vector<uint8_t> pixels;
    {
        engine::gl::WorldRenderer renderer;
        engine::gl::ParticleRenderer particles;
        engine::gl::UiRenderer ui;
        std::string error;
        if (!renderer.Init(error) || !particles.Init(error) || !ui.Init(error)) {
            result.notOpened = true;
            result.error = "cannot draw: " + error;
            return result;
        }
        // Over the world: the particles, the UI canvases, then the immediate-mode labels (the last two
        // come in the UI's list in that order).
        renderer.AddOverlay([&](const engine::gl::OverlayContext& ctx) {
            if (const auto* ps = ctx.world.FindService<engine::ParticleSystemManager>()) particles.Draw(ctx, ps->systems());
        });
        renderer.AddOverlay([&](const engine::gl::OverlayContext& ctx) { ui.Draw(ctx); });
        bool drawn = false;
        auto shoot = [&](const std::string& file, std::string& err) {
            if (!drawn) {
                err = "screenshot: nothing has been drawn yet";
                return HostResult::Failed;
            }
            target.ReadPixels(pixels);
            if (!engine::WritePng(file, target.width(), target.height(), pixels, err)) return HostResult::Failed;
            return HostResult::Ok;
        };
        ScreenshotHost drawingHost(host, shoot);

        engine::World world;
        // Sound through the sound card (or silence, said once, when there is none).
        world.GetService<engine::AudioSystem>().SetBackend(engine::CreateSdlAudioBackend());
        auto fitTarget = [&] {
            const engine::Rect r = window.gameRect();
            const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
            if (w != target.width() || h != target.height()) target.Resize(w, h, kSamples);
            world.input().SetScreenSize(w, h);
        };
        fitTarget();
        world.AddPhaseHook(engine::FramePhase::Draw, [&] {
            target.Bind();
            renderer.Draw(world, target.width(), target.height());
            target.Resolve();
            drawn = true;
        });
        if (!drawingHost.Boot(world, o, error)) {
            std::fprintf(stderr, "sixer: %s\n", error.c_str());
            result.exitCode = kExitBadInput;
            return result;
        }

        RunnerConfig config;
        config.script = script;
        config.maxSeconds = o.maxSeconds;
        Clock::time_point last = Clock::now();
        bool first = true;
        ScriptRunner runner(world, drawingHost, config, [&] {
            if (!window.PollEvents(world.input())) return false;
            fitTarget();
            const int fps = world.time().targetFrameRate > 0 ? world.time().targetFrameRate : 60;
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
            world.Tick(dt);  // the world cuts a stall to its maximum frame time
            window.Present(target);
            return true;
        });
        result.exitCode = runner.Run();

        if (!o.screenshotPath.empty()) {
            if (drawn) {
                target.ReadPixels(pixels);
                if (!engine::WritePng(o.screenshotPath, target.width(), target.height(), pixels, error)) {
                    std::fprintf(stderr, "sixer: %s\n", error.c_str());
                    if (result.exitCode == kExitOk) result.exitCode = kExitBadInput;
                }
            } else {
                std::fprintf(stderr, "sixer: no screenshot written: no frame was drawn\n");
                if (result.exitCode == kExitOk) result.exitCode = kExitBadInput;
            }
        }
        drawingHost.Shutdown(world);
    }
    return result;
}

}  // namespace app
