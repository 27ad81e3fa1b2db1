#include "app/App.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/AutomaticRound.h"
#include "app/BrowserLoop.h"
#include "app/CommandLine.h"
#include "app/DataDirectory.h"
#include "app/OutputPaths.h"
#include "app/QuitSignal.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/Simulate.h"
#include "app/WindowRunner.h"
#include "app/WindowSeam.h"
#include "content/GameHost.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/persist/PlayerPrefs.h"
#include "engine/persist/SaveWriter.h"
#include "engine/platform/Application.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/World.h"
#include "game/data/GameDataFile.h"

namespace app {

namespace {

// Passes on lines at or above a level (--quiet keeps warnings and errors on standard error).
class LevelFilterSink : public engine::LogSink {
  public:
    LevelFilterSink(std::shared_ptr<engine::LogSink> inner, engine::LogLevel minimum)
        : inner_(std::move(inner)), minimum_(minimum) {}
    void Write(engine::LogLevel level, std::string_view line) override {
        if (level >= minimum_) inner_->Write(level, line);
    }

  private:
    std::shared_ptr<engine::LogSink> inner_;
    engine::LogLevel minimum_;
};

bool LoadScript(const std::string& path, Script& script, std::string& error) {
    const std::shared_ptr<ScriptStream> stream = ScriptStream::Open(path, error);
    return stream && OpenScript(stream, script, error);
}

// Everything the game handed over to be stored reaches the disk before the program ends. A game
// ended by a signal says so and exits as one (128 + the signal's number), its data stored all the same.
int FinishWrites(int code) {
    engine::PlayerPrefs::Save();
    engine::SaveWriter::Shared().Drain();
    engine::Analytics::Flush();
    // A run that looked fine but kept nothing must not end as a success.
    const auto failures = engine::SaveWriter::Shared().failures();
    for (const auto& [path, why] : failures)
        engine::Debug::LogError("sixer: " + engine::Escaped(path) + " could not be saved (" + why +
                                "); the changes since its last good write are lost");
    if (code == kExitOk && !failures.empty()) code = kExitSaveFailed;
    if (code == kExitOk && engine::Log::FileSinkFailed()) code = kExitLogFailed;
    if (const int signal = QuitSignal(); signal != 0) {
        engine::Debug::Log(std::string("sixer: ended by ") + QuitSignalName(signal));
        code = 128 + signal;
    }
    return code;
}

// A replay runs on its own data directory, with its own seed and frame rate. False, with the
// message printed, when the replay cannot be played.
bool PrepareReplayRun(Options& o, Replay& replay) {
    if (!o.replayPath.empty() && !o.scriptPath.empty() && !o.headless) {
        // Headless, a script goes on from where the replay ends; the window has no such moment.
        std::fprintf(stderr, "sixer: --script with --replay needs --headless\n");
        return false;
    }
    std::string error;
    if (!o.replayPath.empty() && !PrepareReplay(o, replay, error)) {
        std::fprintf(stderr, "sixer: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Checked before the log is truncated: a log over the save or the script would lose it.
bool OutputsClearOfInputs(const Options& o) {
    for (const auto& [flag, file] :
         {std::pair("--log", &o.logPath), std::pair("--screenshot", &o.screenshotPath),
          std::pair("--record", &o.recordPath)}) {
        if (file->empty()) continue;
        if (const std::string clash = OutputClash(*file, o.dataDir, o.scriptPath); !clash.empty()) {
            std::fprintf(stderr, "sixer: %s: %s\n", flag, clash.c_str());
            return false;
        }
    }
    return true;
}

// Standard error (warnings and errors only with --quiet) and the --log file, fresh.
bool StartLog(const Options& o) {
    engine::Log::ClearSinks();
    engine::Log::AddSink(o.quiet ? std::make_shared<LevelFilterSink>(engine::Log::StandardErrorSink(),
                                                                     engine::LogLevel::Warning)
                                 : engine::Log::StandardErrorSink());
    if (!o.logPath.empty()) {
        // A fresh log per run, so two runs with the same seed and script can be compared.
        std::ofstream(o.logPath, std::ios::trunc).close();
        auto sink = engine::Log::FileSink(o.logPath);
        if (!sink) return false;
        engine::Log::AddSink(sink);
    }
    return true;
}

// The script, the data directory and the preferences, read before the game starts; false, with the
// message printed, when one of them cannot be.
bool PrepareInputs(const Options& o, Script& script) {
    std::string error;
    if (!o.scriptPath.empty() && !LoadScript(o.scriptPath, script, error)) {
        std::fprintf(stderr, "sixer: %s\n", error.c_str());
        return false;
    }
    if (!PrepareDataDir(o.dataDir, error)) {
        std::fprintf(stderr, "sixer: %s\n", error.c_str());
        return false;
    }
    engine::Application::SetPersistentDataPath(o.dataDir);
    engine::Application::SetContentPath(o.contentDir);
    // Read the preferences now, so a damaged file is reported (and kept aside) before the game starts.
    if (const std::string& unreadable = engine::PlayerPrefs::store().unreadable(); !unreadable.empty()) {
        std::fprintf(stderr, "sixer: %s\n", unreadable.c_str());
        return false;
    }
    return true;
}

void StartClocks(const Options& o) {
    engine::Random::InitState(o.seed);
    // Offline earnings read the calendar: the system's in a window or page, the given one with
    // --clock, none headless (the same seed and script then give the same log whenever they run).
    if (o.clockGiven)
        engine::WallClock::UseFixedStart(o.clock);
    else if (!o.headless)
        engine::WallClock::UseSystemClock();
}

// What a run records, and the replay it plays.
struct Recording {
    std::unique_ptr<ReplayRecorder> recorder;
    std::unique_ptr<ReplayFeed> feed;

    // What the recorder still has to write, written; a --record file that cannot be is an error.
    int Finish(int exitCode) {
        std::string recordError;
        if (recorder && !recorder->Finish(recordError)) {
            std::fprintf(stderr, "sixer: %s\n", recordError.c_str());
            if (exitCode == kExitOk) exitCode = kExitBadInput;
        }
        return exitCode;
    }
};

// Every run is recorded (the rounds into DATA/replays/, the whole run for --record), but a
// replay's own playback only when --record asks for it.
Recording StartRecording(const Options& o, const Replay& replay) {
    Recording r;
    if (o.replayPath.empty() || !o.recordPath.empty())
        r.recorder = std::make_unique<ReplayRecorder>(ReplayRecorder::Setup{
            o.dataDir, GameDataFilePath(o.contentDir), o.seed,
            // the window's frames, or a window's replay played again, differ in length
            o.headless && (o.replayPath.empty() || replay.framesPerSecond > 0) ? o.framesPerSecond : 0,
            o.replayPath.empty(), o.recordPath});
    if (!o.replayPath.empty()) r.feed = std::make_unique<ReplayFeed>(replay);
    return r;
}

// The game in its window; without a display, one automatic round headless instead (unless a
// script or a screenshot needs the window).
int RunInWindow(const Options& o, const Script& script, content::GameHost& host, Recording& recording) {
    const WindowRun run = OpenWindow(o, o.scriptPath.empty() ? nullptr : &script, host);
    if (!run.notOpened) {
        const int exitCode = FinishWrites(recording.Finish(run.exitCode));
        engine::Log::ClearSinks();
        return exitCode;
    }
    if (!o.scriptPath.empty() || !o.screenshotPath.empty()) {
        std::fprintf(stderr, "sixer: %s%s\n", run.error.c_str(),
                     run.noWindowCode ? "; run with --headless to play without a window"
                                      : "; a script or screenshot in the window needs a display (use "
                                        "--headless or xvfb-run)");
        engine::Log::ClearSinks();
        return kExitBadInput;
    }
    if (!o.clockGiven) engine::WallClock::UseNone();
    std::printf("sixer: %s; playing one automatic round headless instead\n", run.error.c_str());
    std::fflush(stdout);
    const int code = FinishWrites(RunAutomaticRound(o, host));
    engine::Log::ClearSinks();
    return code;
}

// Headless: a replay's frames first, then the script (or a minute, without one or a limit).
int RunHeadless(const Options& o, const Script& script, content::GameHost& host, Recording& recording) {
    // Headless runs draw nothing, so a script's screenshot fails plainly.
    ScreenshotHost headlessHost(host, [](const std::string&, std::string& err) {
        err = "screenshot: headless runs draw nothing; run without --headless to take screenshots";
        return content::HostResult::Failed;
    });
    int code = kExitOk;
    {
        engine::World world;
        std::string error;
        if (!headlessHost.Boot(world, o.contentDir, error)) {
            std::fprintf(stderr, "sixer: %s\n", error.c_str());
            return kExitBadInput;
        }
        ReplayRecorder* recorder = recording.recorder.get();
        const float dt = 1.0f / static_cast<float>(o.framesPerSecond);
        auto tick = [&](float frameDt) {
            if (recorder) frameDt = recorder->BeginFrame(world, frameDt);
            world.Tick(frameDt);
            if (recorder) recorder->EndFrame(world, headlessHost);
        };
        if (recorder) recorder->Attach(world);
        // A replay's frames first; a script given with it goes on from where the replay ends.
        float replayDt = dt;
        while (recording.feed && QuitSignal() == 0 && recording.feed->Next(world, replayDt)) tick(replayDt);
        if (!recording.feed || !o.scriptPath.empty()) {
            RunnerConfig config;
            config.script = o.scriptPath.empty() ? nullptr : &script;
            // Without a script or a limit, a headless run would never end: give it one minute.
            config.maxSeconds = o.maxSeconds >= 0 ? o.maxSeconds : (config.script ? -1.0 : 60.0);
            ScriptRunner runner(world, headlessHost, config, [&] {
                tick(dt);
                return true;
            });
            code = runner.Run();
        }
        headlessHost.Shutdown(world);
    }
    code = FinishWrites(recording.Finish(code));
    engine::Log::ClearSinks();
    return code;
}

}  // namespace

int RunApp(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "simulate") return RunSimulate({args.begin() + 1, args.end()});
    const ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "sixer: %s\nRun 'sixer --help' for the options.\n", parsed.error.c_str());
        return kExitBadInput;
    }
    Options o = parsed.options;
    if (o.help) {
        std::fputs(UsageText().c_str(), stdout);
        return kExitOk;
    }
    if (o.version) {
        std::printf("sixer %s (version code %d)\n", SIXER_VERSION, SIXER_VERSION_CODE);
        return kExitOk;
    }

    CatchQuitSignals();
    Replay replay;
    if (!PrepareReplayRun(o, replay)) return kExitBadInput;
    struct RemoveReplayDirAtEnd {
        ~RemoveReplayDirAtEnd() { RemoveReplayDir(); }
    } removeReplayDir;
    if (!OutputsClearOfInputs(o) || !StartLog(o)) return kExitBadInput;
    Script script;
    if (!PrepareInputs(o, script)) return kExitBadInput;
    StartClocks(o);
    auto host = content::MakeGameHost();
    std::string error;
    if (!o.scriptPath.empty() &&
        !CheckScriptLimits(script, {host->StateNames(), host->MarkerRange(), o.dataDir}, error)) {
        std::fprintf(stderr, "sixer: %s\n", error.c_str());
        return kExitBadInput;
    }
    if (!o.headless && engine::Application::inBrowserPage())
        return StartInBrowser(o, std::move(script), std::move(host));
    Recording recording = StartRecording(o, replay);
    return o.headless ? RunHeadless(o, script, *host, recording) : RunInWindow(o, script, *host, recording);
}

}  // namespace app
