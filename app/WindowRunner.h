#pragma once
// The game in a window: the frame loop that reads the platform's input, runs the world, draws it and
// paces itself to the game's target frame rate; scripts run against it as they do headless.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/ReplayRecorder.h"
#include "app/Script.h"
#include "content/GameHost.h"
#include "engine/window/DrawChoice.h"

namespace app {

// A host that passes everything to the game's host but takes screenshots itself.
class ScreenshotHost : public content::GameHost {
  public:
    using Shooter = std::function<content::HostResult(const std::string& file, std::string& error)>;
    ScreenshotHost(content::GameHost& inner, Shooter shoot) : inner_(inner), shoot_(std::move(shoot)) {}

    bool Boot(engine::World& w, const std::string& contentDir, std::string& error) override {
        return inner_.Boot(w, contentDir, error);
    }
    void Shutdown(engine::World& w) override { inner_.Shutdown(w); }
    std::optional<std::string> StateName(engine::World& w) override { return inner_.StateName(w); }
    std::optional<std::string_view> ScreenName(engine::World& w) override { return inner_.ScreenName(w); }
    std::optional<float> MarkerAngle(engine::World& w) override { return inner_.MarkerAngle(w); }
    content::HostResult Dump(engine::World& w, const std::string& file, std::string& error) override {
        return inner_.Dump(w, file, error);
    }
    content::HostResult Screenshot(engine::World&, const std::string& file, std::string& error) override {
        return shoot_(file, error);
    }
    std::optional<long long> Coins(engine::World& w) override { return inner_.Coins(w); }
    std::optional<int> ShotDistance(engine::World& w) override { return inner_.ShotDistance(w); }
    int RoundState(engine::World& w) override { return inner_.RoundState(w); }
    std::string DesignFile() const override { return inner_.DesignFile(); }
    content::HostResult ReloadDesign(engine::World& w, const std::string& file, std::string& error) override {
        const content::HostResult r = inner_.ReloadDesign(w, file, error);
        // A replay of this run cannot reproduce the reload: its file says so.
        if (r == content::HostResult::Ok)
            if (ReplayRecorder* recorder = ReplayRecorder::Active())
                recorder->NoteReload(file.empty() ? inner_.DesignFile() : file);
        return r;
    }

  private:
    content::GameHost& inner_;
    Shooter shoot_;
};

struct WindowRun {
    int exitCode = 0;
    // The window could not be opened; `error` says why and nothing was run.
    bool notOpened = false;
    // The window's code itself could not be loaded (a display would not help).
    bool noWindowCode = false;
    std::string error;
};

// The flags' multisampling and render scale, or the renderer's defaults: on hardware 4x
// multisampling at full size; on a software renderer none, the 3D view kept to a phone's pixels
// and cheaper shadows.
engine::gl::DrawChoice ChooseDrawing(const Options& options, bool softwareRenderer);

// When the frame after one scheduled for `scheduled` and started at `started` is due. Frames start on
// a fixed schedule (without vsync, or faster than the target, the loop waits for the start), so an
// oversleep is made up on the next frame; a late frame is started at once by the loop, and one more
// than a frame behind starts the schedule again instead of rushing to catch up.
std::chrono::steady_clock::time_point NextFrameStart(std::chrono::steady_clock::time_point scheduled,
                                                     std::chrono::steady_clock::time_point started,
                                                     std::chrono::steady_clock::duration budget);

// The game in a window, one frame per Step, so the loop can belong to the caller (a browser calls
// back once per displayed frame).
class WindowSession {
  public:
    WindowSession();
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Opens the window and boots the game. False when there is nothing to run: `result` then has
    // notOpened and the reason, or the exit code of a game that would not boot.
    bool Start(const Options& options, const Script* script, content::GameHost& host, WindowRun& result);
    // One frame (input, world, drawing, presenting); false when the run is over.
    bool Step();
    // After the last step: the screenshot asked for at exit, the game shut down. The run's result.
    WindowRun Finish();
    // The running game's world (nullptr before Start).
    engine::World* world();
    // Where a point of the game's screen is in the window (points, origin top-left).
    engine::Vector2 WindowPointOf(engine::Vector2 gamePoint) const;

  private:
    struct State;
    std::unique_ptr<State> s_;
};

// Opens the window and runs the game (and the script, when given) until it quits.
WindowRun RunWindow(const Options& options, const Script* script, content::GameHost& host);

}  // namespace app
