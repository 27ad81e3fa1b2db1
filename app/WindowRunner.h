#pragma once
// The game in a window: the frame loop that reads the platform's input, runs the world, draws it and
// paces itself to the game's target frame rate; scripts run against it as they do headless.
#include <functional>
#include <string>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/Script.h"

namespace app {

// A host that passes everything to the game's host but takes screenshots itself.
class ScreenshotHost : public GameHost {
public:
    using Shooter = std::function<HostResult(const std::string& file, std::string& error)>;
    ScreenshotHost(GameHost& inner, Shooter shoot) : inner_(inner), shoot_(std::move(shoot)) {}

    bool Boot(engine::World& w, const Options& o, std::string& error) override { return inner_.Boot(w, o, error); }
    void Shutdown(engine::World& w) override { inner_.Shutdown(w); }
    std::optional<std::string> StateName(engine::World& w) override { return inner_.StateName(w); }
    std::optional<float> MarkerAngle(engine::World& w) override { return inner_.MarkerAngle(w); }
    HostResult Dump(engine::World& w, const std::string& file, std::string& error) override {
        return inner_.Dump(w, file, error);
    }
    HostResult Screenshot(engine::World&, const std::string& file, std::string& error) override {
        return shoot_(file, error);
    }
    std::optional<long long> Coins(engine::World& w) override { return inner_.Coins(w); }
    std::optional<int> ShotDistance(engine::World& w) override { return inner_.ShotDistance(w); }

private:
    GameHost& inner_;
    Shooter shoot_;
};

struct WindowRun {
    int exitCode = 0;
    // The window could not be opened; `error` says why and nothing was run.
    bool notOpened = false;
    std::string error;
};

// Opens the window and runs the game (and the script, when given) until it quits.
WindowRun RunWindow(const Options& options, const Script* script, GameHost& host);

}  // namespace app
