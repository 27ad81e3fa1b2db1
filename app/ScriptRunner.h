#pragma once
// Runs a script (or just the clock) against a world, frame by frame. The frame source decides what a
// frame is: a simulated step headless, a drawn and paced frame in the window.
#include <functional>
#include <string>

#include "app/GameHost.h"
#include "app/Script.h"

namespace app {

enum ExitCode { kExitOk = 0, kExitBadInput = 2, kExitTimeout = 3 };

struct RunnerConfig {
    const Script* script = nullptr;  // nullptr: no script, run until maxSeconds or the frame source stops
    double maxSeconds = -1.0;        // clock seconds, < 0 for no limit
    double defaultTimeout = 120.0;   // clock seconds for waits without their own
};

class ScriptRunner {
public:
    // `frame` runs one frame and returns false when the program should stop (window closed).
    ScriptRunner(engine::World& world, GameHost& host, RunnerConfig config, std::function<bool()> frame);
    int Run();

private:
    bool Frame();  // false when the run must end now
    int Execute(const ScriptCommand& c);
    std::string Where(const ScriptCommand& c) const;

    engine::World& world_;
    GameHost& host_;
    RunnerConfig config_;
    std::function<bool()> frame_;
    bool stop_ = false;
};

}  // namespace app
