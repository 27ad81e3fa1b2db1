// Drawing one frame of the real game in the window: the start and level scenes at a moment of a shot
// in flight (the ball over the streamed ground, pickups, particles, the score strip), and the meter
// and the result popup, drawn and presented as the window does, back to back, at phone size
// (1080 x 1920) and at the default window's size (540 x 960). Beside it, the floor at the same size in the
// same run: one full-screen textured quad cleared, drawn and presented. Under Xvfb this measures Mesa's
// software renderer; run it pinned to two cores (LP_NUM_THREADS=2 taskset -c 0,1) to match the reference
// machine.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include "engine/window/Gl.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/WindowRunner.h"
#include "content/data/DesignData.h"
#include "content/scenes/StartScene.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/World.h"
#include "engine/window/FramePainter.h"
#include "engine/window/GlShader.h"
#include "engine/window/Window.h"
#include "game/round/GameManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using State = GameManager::GamePlayState;

// Processor time of every thread of the process (the renderer's threads too), in milliseconds: on a
// shared machine it moves less than the wall clock.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// Frame time of the floor by screen size, for the game's ratio to it.
std::map<std::pair<int, int>, double>& Floors() {
    static std::map<std::pair<int, int>, double> floors;
    return floors;
}

bool OpenWindow(engine::Window& window, int w, int h, benchmark::State& state) {
    engine::WindowSettings s;
    s.width = w;
    s.height = h;
    s.resizable = false;
    s.vsync = false;
    std::string error;
    if (!window.Open(s, error)) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return false;
    }
    if (window.drawableWidth() != w || window.drawableHeight() != h) {
        state.SkipWithError(
            "the display is too small for the window (run under xvfb-run -s '-screen 0 1280x2048x24')");
        return false;
    }
    return true;
}

// A full-screen textured quad: the least a frame can cost.
class Floor {
  public:
    bool Init(std::string& error) {
        static const char* vs = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
        static const char* fs = R"(
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUv); }
)";
        if (!program_.Build("floor", vs, fs, error)) return false;
        std::vector<uint8_t> px(256 * 256 * 4);
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenVertexArrays(1, &vao_);
        return true;
    }
    void Draw(int w, int h) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        program_.Use();
        glBindTexture(GL_TEXTURE_2D, texture_);
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    ~Floor() {
        if (texture_) glDeleteTextures(1, &texture_);
        if (vao_) glDeleteVertexArrays(1, &vao_);
    }

  private:
    engine::gl::ShaderProgram program_;
    unsigned texture_ = 0, vao_ = 0;
};

void BM_Floor(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    engine::Window window;
    if (!OpenWindow(window, w, h, state)) return;
    std::string error;
    {
        Floor floor;
        if (!floor.Init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const Clock::time_point start = Clock::now();
        const double cpu = ProcessCpuMs();
        for (auto _ : state) {
            floor.Draw(w, h);
            window.SwapBuffers();
            glFinish();
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                          static_cast<double>(state.iterations());
        Floors()[{w, h}] = ms;
        state.counters["fps"] = 1000.0 / ms;
        state.counters["cpu_ms"] = (ProcessCpuMs() - cpu) / static_cast<double>(state.iterations());
    }
}

// A moment of the start scene, as the window draws it: the meter running between shots (its bands,
// the upgrade card, the button bar), a shot 1.5 s into its flight, or the result popup over the
// landed ball (its dim, the panel, the coins).
enum class Moment { Meter, Flight, Result };

class Flight {
  public:
    explicit Flight(int w, int h, Moment moment = Moment::Flight) {
        char dir[] = "/tmp/sixer-bench-draw-XXXXXX";
        if (!mkdtemp(dir)) std::abort();
        dataDir_ = dir;
        engine::Application::SetPersistentDataPath(dataDir_);
        world_.input().SetScreenSize(w, h);
        std::string error;
        auto design = LoadDesignData(app::DefaultContentDir(), error);
        if (!design || !BuildStartScene(world_, std::move(design), error)) {
            engine::Debug::LogError("bench_draw_frame: " + error);
            std::abort();
        }
        gm_ = GameManager::SharedInstance();
        RunUntil(State::METERTAP, 10.0f);
        Run(1.2f);
        want_ = State::METERTAP;
        if (moment == Moment::Meter) return;
        gm_->SetCurrentState(State::BallCOME);
        RunUntil(State::BALLHIT, 10.0f);
        Run(1.5f);
        want_ = State::BALLHIT;
        if (moment == Moment::Flight) return;
        RunUntil(State::RESULTUI, 30.0f);
        Run(1.5f);
        want_ = State::RESULTUI;
    }
    ~Flight() { std::filesystem::remove_all(dataDir_); }
    engine::World& world() { return world_; }
    // Whether the game is at the moment asked for.
    bool ready() const { return gm_->_CurrentGamePlayState == want_; }

  private:
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) world_.Tick(1.0f / 60.0f);
    }
    void RunUntil(State state, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60.0f) && gm_->_CurrentGamePlayState != state; ++i)
            world_.Tick(1.0f / 60.0f);
    }

    std::string dataDir_;
    engine::World world_;
    GameManager* gm_ = nullptr;
    State want_ = State::START;
};

// The flight's frame time by size, with the default drawing (BM_DrawFrame).
std::map<std::pair<int, int>, double>& FlightFrames() {
    static std::map<std::pair<int, int>, double> frames;
    return frames;
}

// Draws the moment over and over as the window does (with `renderScale`, as --render-scale asks;
// 0: the default); returns the frame time in milliseconds (0 when it could not).
double DrawMoment(benchmark::State& state, Moment moment, float renderScale = 0.0f) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    engine::ScopedLogCapture quiet;
    engine::Window window;
    if (!OpenWindow(window, w, h, state)) return 0.0;
    const bool software = engine::IsSoftwareRenderer(window.rendererName());
    std::string error;
    {
        app::Options options;
        options.renderScale = renderScale;
        engine::gl::FramePainter painter(app::ChooseDrawing(options, software));
        if (!painter.Init(error)) {
            state.SkipWithError(error.c_str());
            return 0.0;
        }
        Flight flight(w, h, moment);
        if (!flight.ready()) {
            state.SkipWithError("the game did not reach the moment to draw");
            return 0.0;
        }
        painter.Fit(w, h);
        painter.Draw(flight.world(), w, h, 0, 0);  // uploads the meshes and textures once
        glFinish();
        const Clock::time_point start = Clock::now();
        const double cpu = ProcessCpuMs();
        for (auto _ : state) {
            window.BindFramebuffer();
            painter.Draw(flight.world(), w, h, 0, 0);
            window.SwapBuffers();
            glFinish();
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                          static_cast<double>(state.iterations());
        state.counters["fps"] = 1000.0 / ms;
        state.counters["cpu_ms"] = (ProcessCpuMs() - cpu) / static_cast<double>(state.iterations());
        if (const auto floor = Floors().find({w, h}); floor != Floors().end())
            state.counters["x_floor"] = ms / floor->second;
        state.counters["draw_calls"] = painter.world().drawCalls() + painter.ui().drawCalls();
        state.counters["view_scale"] = painter.choice().ViewScale(w, h);
        return ms;
    }
}

// Frame time of an empty frame drawn straight into the window (the clear and the present), by size.
std::map<std::pair<int, int>, double>& EmptyFrames() {
    static std::map<std::pair<int, int>, double> frames;
    return frames;
}

// An empty world drawn by the window's painter as the renderer's defaults draw it, with the 3D view
// at `scale` of the screen: at 0.5 the frame is the view's clear, scaling it up into the window
// and the present; at 1 it is the window's clear and the present. The difference is what the
// upscale costs.
double DrawEmpty(benchmark::State& state, float scale) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    engine::ScopedLogCapture quiet;
    engine::Window window;
    if (!OpenWindow(window, w, h, state)) return 0.0;
    app::Options options;
    options.renderScale = scale;
    engine::gl::FramePainter painter(
        app::ChooseDrawing(options, engine::IsSoftwareRenderer(window.rendererName())));
    std::string error;
    if (!painter.Init(error)) {
        state.SkipWithError(error.c_str());
        return 0.0;
    }
    engine::World world;
    painter.Fit(w, h);
    painter.Draw(world, w, h, 0, 0);
    glFinish();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        window.BindFramebuffer();
        painter.Draw(world, w, h, 0, 0);
        window.SwapBuffers();
        glFinish();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
           static_cast<double>(state.iterations());
}

void BM_EmptyFrame(benchmark::State& state) {
    const double ms = DrawEmpty(state, 1.0f);
    if (ms > 0.0) EmptyFrames()[{state.range(0), state.range(1)}] = ms;
}

void BM_Upscale(benchmark::State& state) {
    const double ms = DrawEmpty(state, 0.5f);
    const std::pair<int, int> size{state.range(0), state.range(1)};
    const auto empty = EmptyFrames().find(size);
    const auto floor = Floors().find(size);
    if (ms <= 0.0 || empty == EmptyFrames().end()) return;
    state.counters["upscale_ms"] = ms - empty->second;
    if (floor != Floors().end()) state.counters["x_floor"] = (ms - empty->second) / floor->second;
}

void BM_DrawFrame(benchmark::State& state) {
    const double ms = DrawMoment(state, Moment::Flight);
    if (ms > 0.0) FlightFrames()[{state.range(0), state.range(1)}] = ms;
}
// The flight with its 3D view drawn at the screen's full size (--render-scale 1), over the default:
// what the default's reduced view saves.
void BM_FullSizeView(benchmark::State& state) {
    const double ms = DrawMoment(state, Moment::Flight, 1.0f);
    const auto frame = FlightFrames().find({state.range(0), state.range(1)});
    if (ms > 0.0 && frame != FlightFrames().end()) state.counters["x_default"] = ms / frame->second;
}
void BM_DrawMeter(benchmark::State& state) {
    DrawMoment(state, Moment::Meter);
}
void BM_DrawResult(benchmark::State& state) {
    DrawMoment(state, Moment::Result);
}

BENCHMARK(BM_Floor)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyFrame)->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Upscale)->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawFrame)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullSizeView)->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawMeter)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawResult)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
