#pragma once
// Runs a script (or just the clock) against a world, frame by frame. The frame source decides what a
// frame is: a simulated step headless, a drawn and paced frame in the window. Step runs exactly one
// frame, so a caller that owns the loop (a browser's frame callback) can drive it; a script's waits
// carry on across steps.
#include <functional>
#include <string>

#include "app/Script.h"
#include "content/GameHost.h"
#include "engine/core/Vector2.h"

namespace app {

// 4: the run played, but its log could not be written whole; 5: what the run changed could not be
// saved (the last write of the save or the preferences failed).
enum ExitCode { kExitOk = 0, kExitBadInput = 2, kExitTimeout = 3, kExitLogFailed = 4, kExitSaveFailed = 5 };

struct RunnerConfig {
    const Script* script = nullptr;  // nullptr: no script, run until maxSeconds or the frame source stops
    double maxSeconds = -1.0;        // clock seconds, < 0 for no limit
    double defaultTimeout = 120.0;   // clock seconds for waits without their own
};

class ScriptRunner {
  public:
    // `frame` runs one frame and returns false when the program should stop (window closed).
    ScriptRunner(engine::World& world, content::GameHost& host, RunnerConfig config,
                 std::function<bool()> frame);
    // Runs the script up to and including its next frame. False when the run is over (no frame was
    // run); exitCode() then says how it ended.
    bool Step();
    bool done() const { return done_; }
    int exitCode() const { return exitCode_; }
    // Steps until the run is over; the exit code.
    int Run();

  private:
    bool Frame();  // false when the run must end now
    // Carries the current command on: kNeedFrame, kNext, or the exit code that ends the run.
    int Advance(const ScriptCommand& c);
    // Advance's steps for the commands that take more than a line.
    int Press(const ScriptCommand& c, bool entering);
    int ReloadDesign(const ScriptCommand& c);
    int WaitFor(const ScriptCommand& c, bool entering);
    int Click(const ScriptCommand& c, bool entering);
    int Save(const ScriptCommand& c);
    bool Finish(int code);
    std::string Where(const ScriptCommand& c) const;

    engine::World& world_;
    content::GameHost& host_;
    RunnerConfig config_;
    std::function<bool()> frame_;
    bool done_ = false;
    int exitCode_ = kExitOk;
    // Where the script is: the command, how far into it, and what it keeps between frames.
    size_t next_ = 0;
    std::vector<ScriptCommand> window_;  // the commands of a streamed script now at hand
    int phase_ = 0;
    double until_ = 0.0;
    long framesRun_ = 0;
    engine::Vector2 at_;
};

}  // namespace app
