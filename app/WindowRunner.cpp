#include "app/WindowRunner.h"

#include <malloc.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ScriptRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/FileWatcher.h"
#include "engine/scene/World.h"
#include "engine/window/FramePainter.h"
#include "engine/window/GpuCache.h"
#include "engine/window/PngFile.h"
#include "engine/window/Window.h"
#include "engine/window/audio/SdlAudio.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double HeapMegabytes() {
#ifdef __EMSCRIPTEN__
    const struct mallinfo heap = mallinfo();  // emscripten's dlmalloc predates mallinfo2
#else
    const struct mallinfo2 heap = mallinfo2();
#endif
    return static_cast<double>(heap.uordblks + heap.hblkhd) / 1048576.0;
}

// Resident memory of the whole process (the driver's code and buffers included), in bytes.
long long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * sysconf(_SC_PAGESIZE);
}

// From the kernel's start time of the process (in clock ticks since boot) to now; in a page, from
// the navigation (its clock's origin: there is no /proc).
double MillisecondsSinceProcessStart() {
#ifdef __EMSCRIPTEN__
    return emscripten_get_now();
#else
    std::ifstream stat("/proc/self/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // After the name: the state is field 3, the start time field 22.
    for (int i = 3; i < 22 && fields >> field;) ++i;
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) return 0.0;
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double nowMs = static_cast<double>(boot.tv_sec) * 1000.0 + static_cast<double>(boot.tv_nsec) / 1e6;
    return nowMs - static_cast<double>(ticks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
#endif
}

// Frames, mean and worst frame time (start to start, so waits count) and the mean time spent
// working on a frame, logged once a second.
class FrameTimeLog {
  public:
    void Start(Clock::time_point now) { since_ = now; }
    void Add(double frameMs, double busyMs) {
        ++frames_;
        total_ += frameMs;
        busy_ += busyMs;
        worst_ = std::max(worst_, frameMs);
    }
    bool Due(Clock::time_point now) const { return now - since_ >= std::chrono::seconds(1); }
    void Write(Clock::time_point now, long long heapBytes, long long uploadedBytes) {
        if (frames_ > 0) {
            char line[240];
            std::snprintf(line, sizeof line,
                          "fps: %d frames, mean %.1f ms, worst %.1f ms, busy %.1f ms; memory: heap %.1f MB, "
                          "uploaded %.1f MB, process %.1f MB",
                          frames_, total_ / frames_, worst_, busy_ / frames_,
                          static_cast<double>(heapBytes) / 1048576.0,
                          static_cast<double>(uploadedBytes) / 1048576.0,
                          static_cast<double>(ResidentBytes()) / 1048576.0);
            engine::Debug::Log(line);
        }
        frames_ = 0;
        total_ = busy_ = worst_ = 0.0;
        since_ = now;
    }

  private:
    int frames_ = 0;
    double total_ = 0.0, busy_ = 0.0, worst_ = 0.0;
    Clock::time_point since_;
};
// Over the whole run, per screen the game names (the meter, a list, the flight, the result...):
// how many frames, and how long they took start to start and how long they were busy, as histograms
// of 0.1 ms steps up to 100 ms, so the 90th percentile is known and a frame allocates nothing.
class ScreenTimes {
  public:
    void Add(std::string_view screen, double frameMs, double busyMs) {
        Screen* s = Find(screen);
        if (!s) return;
        ++s->frames;
        ++s->frame[Bin(frameMs)];
        ++s->busy[Bin(busyMs)];
        s->busyTotal += busyMs;
        s->busyWorst = std::max(s->busyWorst, busyMs);
    }
    // One line per screen, in the order they were first seen.
    void Write() const {
        for (const Screen& s : screens_) {
            if (s.frames == 0) continue;
            char line[240];
            std::snprintf(line, sizeof line,
                          "screen %s: %d frames, frame median %.1f ms, p90 %.1f ms; busy mean %.1f ms, "
                          "median %.1f ms, p90 %.1f ms, worst %.1f ms",
                          s.name.c_str(), s.frames, Percentile(s.frame, s.frames, 0.5),
                          Percentile(s.frame, s.frames, 0.9), s.busyTotal / s.frames,
                          Percentile(s.busy, s.frames, 0.5), Percentile(s.busy, s.frames, 0.9), s.busyWorst);
            engine::Debug::Log(line);
        }
    }

  private:
    static constexpr int kBins = 1000;
    static constexpr double kStepMs = 0.1;
    static constexpr int kMostScreens = 16;
    struct Screen {
        std::string name;
        int frames = 0;
        std::array<int, kBins + 1> frame{}, busy{};  // the last bin holds everything longer
        double busyTotal = 0.0, busyWorst = 0.0;
    };
    static size_t Bin(double ms) {
        return static_cast<size_t>(std::clamp(ms / kStepMs, 0.0, static_cast<double>(kBins)));
    }
    // The upper edge of the bin where the share p of the frames is reached.
    static double Percentile(const std::array<int, kBins + 1>& bins, int frames, double p) {
        const double wanted = p * frames;
        int seen = 0;
        for (size_t i = 0; i < bins.size(); ++i) {
            seen += bins[i];
            if (seen >= wanted) return static_cast<double>(i + 1) * kStepMs;
        }
        return kBins * kStepMs;
    }
    Screen* Find(std::string_view name) {
        for (Screen& s : screens_)
            if (s.name == name) return &s;
        if (screens_.size() >= kMostScreens) return nullptr;
        if (screens_.empty()) screens_.reserve(kMostScreens);
        screens_.emplace_back().name = name;
        return &screens_.back();
    }
    std::vector<Screen> screens_;
};

#ifdef __EMSCRIPTEN__
constexpr bool kBrowserPaced = true;
constexpr int kSoftwarePicturePixels = 400 * 711;
extern "C" int sixer_page_picture_pixels(int fallback);  // web/library.js
#else
constexpr bool kBrowserPaced = false;
#endif

}  // namespace

Clock::time_point NextFrameStart(Clock::time_point scheduled, Clock::time_point started,
                                 Clock::duration budget) {
    return (started - scheduled > budget ? started : scheduled) + budget;
}

engine::gl::DrawChoice ChooseDrawing(const Options& o, bool software) {
    engine::gl::DrawChoice c;
    // A software renderer pays for every sample and every pixel: no multisampling, the 3D view at
    // most about 540 x 960 pixels (scaled up, the UI still drawn sharp at full size), one shadow
    // lookup a pixel in a smaller map that reaches 30 m (where the batsman and the ball are, at
    // the texel size the large map had), the light worked out at the vertices, and a view of half
    // the screen's size scaled up by doubling its pixels (filtering them cost 0.6 of the floor, a
    // full-screen textured quad; doubling them about a quarter).
    c.samples = o.msaa >= 0 ? o.msaa : (software ? 0 : 4);
    c.renderScale = o.renderScale > 0.0f ? o.renderScale : 1.0f;
    c.limitViewPixels = o.renderScale <= 0.0f && software;
    if (software) {
        c.shadowMapSize = 1024;
        c.shadowDistance = 30.0f;
        c.oneShadowTap = true;
        c.perVertexLight = true;
        c.pixelUpscale = true;
    }
    return c;
}

struct WindowSession::State {
    const Options* options = nullptr;
    engine::Window window;
    std::unique_ptr<engine::gl::FramePainter> painter;
    std::vector<uint8_t> pixels;
    bool drawn = false;
    std::unique_ptr<ScreenshotHost> host;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<ScriptRunner> runner;
    // The design file, read again when it changes (applied at the next meter).
    std::unique_ptr<engine::FileWatcher> designWatcher;
    // While a replay plays, the player's own input goes here and nowhere.
    engine::InputState ignoredInput;
    Clock::time_point last, next;
    bool first = true;
    double busyMs = 0.0;
    double drawMs = 0.0;  // of this frame, in the draw phase
    int startFrames = 0;  // of the first two, how many were logged
    FrameTimeLog fpsLog;
    ScreenTimes screenTimes;
    std::optional<std::string_view> screen;  // what the last frame showed

    void Fit() {
        const engine::Rect r = window.gameRect();
        const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
        world->input().SetScreenSize(w, h);
        if (w != painter->width() || h != painter->height()) painter->Fit(w, h);
    }

    // F9: this round's and the last round's replays and a screenshot, in one folder.
    void SaveBugReport(ReplayRecorder& recorder) {
        std::string error;
        const std::string folder = recorder.SaveBugReport(
            [this](const std::string& png, std::string& err) { return Capture(png, err); }, error);
        if (folder.empty())
            std::fprintf(stderr, "sixer: no bug report saved: %s\n", error.c_str());
        else
            std::printf("sixer: bug report saved in %s\n", folder.c_str());
        std::fflush(stdout);
    }

    // The window's picture is gone after the swap: a screenshot draws the same frame again.
    bool Capture(const std::string& file, std::string& err) {
        if (!painter->Capture(*world, pixels, err)) {
            err = "screenshot: " + err;
            return false;
        }
        return engine::WritePng(file, painter->width(), painter->height(), pixels, err);
    }

    bool Frame() {
        ReplayFeed* feed = ReplayFeed::Active();
        if (!window.PollEvents(feed ? ignoredInput : world->input())) return false;
        Fit();
        const int fps = world->time().targetFrameRate > 0 ? world->time().targetFrameRate : 60;
        const auto budget =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        Clock::time_point now = Clock::now();
        // The browser paces its frame callbacks itself, and a sleep there would only spin.
        if (!kBrowserPaced && now < next) {
            std::this_thread::sleep_until(next);
            now = Clock::now();
        }
        next = NextFrameStart(next, now, budget);
        if (designWatcher &&
            designWatcher->Changed(std::chrono::duration<double>(now.time_since_epoch()).count())) {
            std::string error;  // a refused file is shown on the banner and logged by the game
            host->ReloadDesign(*world, {}, error);
        }
        float dt = first ? 1.0f / static_cast<float>(fps) : std::chrono::duration<float>(now - last).count();
        // A replay's frames have the lengths they were played with; when they are over, so is the run.
        if (feed && !feed->Next(*world, dt)) return false;
        ReplayRecorder* recorder = ReplayRecorder::Active();
        if (recorder) dt = recorder->BeginFrame(*world, dt);
        if (first)
            fpsLog.Start(now);
        else
            fpsLog.Add(Milliseconds(now - last), busyMs);
        // The last frame's times go to the screen it showed.
        if (!first && screen && options->fpsLog) screenTimes.Add(*screen, Milliseconds(now - last), busyMs);
        first = false;
        last = now;
        const double uploadsBefore = engine::gl::UploadMilliseconds(),
                     paintBefore = engine::gl::PaintMilliseconds();
        drawMs = 0.0;
        world->Tick(dt);  // the world cuts a stall to its maximum frame time
        if (recorder) recorder->EndFrame(*world, *host);
        const Clock::time_point ticked = Clock::now();
        window.SwapBuffers();
        const Clock::time_point swapped = Clock::now();
        if (recorder && world->input().GetKeyDown("f9")) SaveBugReport(*recorder);
        busyMs = Milliseconds(Clock::now() - now);
        if (options->fpsLog) {
            screen = host->ScreenName(*world);
            // The first two frames in parts: the first shows the loading screen, the second draws
            // the world under it for the first time. Drawing is the driver taking the uploads and
            // compiling its shaders as they are first used; presenting waits for the picture.
            if (startFrames < 2) {
                const double uploads = engine::gl::UploadMilliseconds() - uploadsBefore;
                const double painting = engine::gl::PaintMilliseconds() - paintBefore;
                char line[280];
                std::snprintf(line, sizeof line,
                              "%s drawn %.0f ms after the process started: the game %.1f ms, painting its "
                              "pictures %.1f ms, uploads %.1f ms, the driver's drawing (mostly compiling its "
                              "shaders) %.1f ms, presenting %.1f ms",
                              startFrames == 0 ? "first frame" : "second frame",
                              MillisecondsSinceProcessStart(), Milliseconds(ticked - now) - drawMs, painting,
                              uploads, drawMs - uploads - painting, Milliseconds(swapped - ticked));
                engine::Debug::Log(line);
                ++startFrames;
            }
            if (fpsLog.Due(now)) {
                // The heap holds what the game allocates, and with a software renderer the driver's
                // pictures and buffers too; uploaded is what the game handed the driver.
                fpsLog.Write(now, static_cast<long long>(HeapMegabytes() * 1048576.0),
                             painter->uploadedBytes());
            }
        }
        return true;
    }
};

namespace {

// The window's size and mode from the flags; a replay is played at the screen size it was recorded
// at, unless a size is asked for.
engine::WindowSettings WindowSettingsFor(const Options& o) {
    engine::WindowSettings settings;
    if (o.windowWidth > 0) settings.width = o.windowWidth;
    if (o.windowHeight > 0) settings.height = o.windowHeight;
    settings.fullscreen = o.fullscreen;
    if (const ReplayFeed* feed = ReplayFeed::Active();
        feed && !feed->replay().screens.empty() && o.windowWidth == 0) {
        settings.width = feed->replay().screens.front().width;
        settings.height = feed->replay().screens.front().height;
    }
    return settings;
}

// --fps-log: when the window opened, the shaders were built and the game booted. What the game's
// scenes take is the heap's growth over booting: the driver has had nothing from the game yet.
void LogStartUp(double windowOpenMs, double drawingReadyMs, double driverHeap) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "start-up: window open at %.0f ms, shaders built at %.0f ms, game booted at %.0f ms; "
                  "heap %.1f MB before booting, %.1f MB after",
                  windowOpenMs, drawingReadyMs, MillisecondsSinceProcessStart(), driverHeap, HeapMegabytes());
    engine::Debug::Log(line);
}

}  // namespace

WindowSession::WindowSession() = default;

// Members go in reverse: the runner and the world before the renderers and the window that draw it.
WindowSession::~WindowSession() = default;

bool WindowSession::Start(const Options& o, const Script* script, content::GameHost& host,
                          WindowRun& result) {
    s_ = std::make_unique<State>();
    State& s = *s_;
    s.options = &o;
    const engine::WindowSettings settings = WindowSettingsFor(o);
#ifndef __EMSCRIPTEN__
    // Booting's own work (the sounds) beside the window's opening, which is mostly the driver's
    // loading and the display's answers: on two cores it is off the way to the first frame.
    std::future<void> prepared = std::async(std::launch::async, [&host] { host.Prepare(); });
#endif
    if (!s.window.Open(settings, result.error)) {
        result.notOpened = true;
        return false;
    }
    const double windowOpenMs = MillisecondsSinceProcessStart();
    const std::string rendererName = s.window.rendererName();
    const bool software = engine::IsSoftwareRenderer(rendererName);
    engine::gl::DrawChoice choice = ChooseDrawing(o, software);
#ifdef __EMSCRIPTEN__
    // A page's canvas has the device's full pixel ratio, so the UI is sharp; on a dense phone screen
    // the 3D view is drawn at no more than twice the CSS pixels each way and scaled up.
    if (o.renderScale <= 0.0f && !software && s.window.pixelRatio() > 2.0f)
        choice.renderScale = 2.0f / s.window.pixelRatio();
    // Drawn on the processor (SwiftShader: a browser without a usable GPU), every pixel of the page
    // costs, the UI's too: the game's picture keeps to about a small phone's pixels (400 x 711) and
    // the browser scales the canvas up, soft but smooth.
    if (o.renderScale <= 0.0f && software)
        s.window.LimitPicturePixels(sixer_page_picture_pixels(kSoftwarePicturePixels));
#endif
    s.painter = std::make_unique<engine::gl::FramePainter>(choice);
    engine::Debug::Log("drawing with " + rendererName + (software ? " (software)" : "") + ": " +
                       s.painter->choice().Describe());
    std::string error;
    if (!s.painter->Init(error)) {
        result.notOpened = true;
        result.error = "cannot draw: " + error;
        return false;
    }
    const double drawingReadyMs = MillisecondsSinceProcessStart();
    const double driverHeap = HeapMegabytes();
    auto shoot = [&s](const std::string& file, std::string& err) {
        if (!s.drawn) {
            err = "screenshot: nothing has been drawn yet";
            return content::HostResult::Failed;
        }
        return s.Capture(file, err) ? content::HostResult::Ok : content::HostResult::Failed;
    };
    s.host = std::make_unique<ScreenshotHost>(host, shoot);

    s.world = std::make_unique<engine::World>();
    engine::World& world = *s.world;
    // Sound through the sound card (or silence, said once, when there is none).
    world.GetService<engine::AudioSystem>().SetBackend(engine::CreateSdlAudioBackend());
    s.Fit();
    if (ReplayRecorder* recorder = ReplayRecorder::Active()) recorder->Attach(world);
    // Drawn straight into the window (through an off-screen view only when it is multisampled or
    // scaled), so presenting is a swap.
    world.AddPhaseHook(engine::FramePhase::Draw, [&s] {
        const Clock::time_point start = Clock::now();
        s.window.BindFramebuffer();
        const engine::Rect r = s.window.gameRect();
        s.painter->Draw(*s.world, s.window.drawableWidth(), s.window.drawableHeight(), static_cast<int>(r.x),
                        static_cast<int>(r.y));
        s.drawn = true;
        s.drawMs += Milliseconds(Clock::now() - start);
    });
#ifndef __EMSCRIPTEN__
    prepared.wait();
#endif
    if (!s.host->Boot(world, o.contentDir, error)) {
        std::fprintf(stderr, "sixer: %s\n", error.c_str());
        result.exitCode = kExitBadInput;
        return false;
    }

    if (o.fpsLog) LogStartUp(windowOpenMs, drawingReadyMs, driverHeap);

    if (const std::string design = s.host->DesignFile(); !design.empty() && !ReplayFeed::Active())
        s.designWatcher = std::make_unique<engine::FileWatcher>(design);

    RunnerConfig config;
    config.script = script;
    config.maxSeconds = o.maxSeconds;
    s.last = s.next = Clock::now();
    s.runner = std::make_unique<ScriptRunner>(world, *s.host, config, [&s] { return s.Frame(); });
    return true;
}

engine::World* WindowSession::world() {
    return s_ ? s_->world.get() : nullptr;
}

engine::Vector2 WindowSession::WindowPointOf(engine::Vector2 gamePoint) const {
    return s_ ? s_->window.ToWindowPoint(gamePoint) : gamePoint;
}

bool WindowSession::Step() {
    return s_ && s_->runner && s_->runner->Step();
}

WindowRun WindowSession::Finish() {
    State& s = *s_;
    WindowRun result;
    result.exitCode = s.runner->exitCode();
    const Options& o = *s.options;
    if (!o.screenshotPath.empty()) {
        std::string error;
        if (!s.drawn) {
            std::fprintf(stderr, "sixer: no screenshot written: no frame was drawn\n");
            if (result.exitCode == kExitOk) result.exitCode = kExitBadInput;
        } else if (!s.Capture(o.screenshotPath, error)) {
            std::fprintf(stderr, "sixer: %s\n", error.c_str());
            if (result.exitCode == kExitOk) result.exitCode = kExitBadInput;
        }
    }
    if (o.fpsLog) s.screenTimes.Write();
    s.host->Shutdown(*s.world);
    return result;
}

WindowRun RunWindow(const Options& o, const Script* script, content::GameHost& host) {
    WindowSession session;
    WindowRun result;
    if (!session.Start(o, script, host, result)) return result;
    while (session.Step()) {
    }
    return session.Finish();
}

}  // namespace app
