#pragma once
// What the runners in app/ need from the game: how to start it and how scripts look into it. It
// lives here, beside its one implementation, so app/ depends on content/ and never the reverse;
// until a piece exists, its query answers "not available".
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/World.h"

namespace content {

enum class HostResult { Ok, NotAvailable, Failed };

class GameHost {
  public:
    virtual ~GameHost() = default;
    // Builds the start scene into a fresh world, the design data read from contentDir. False (with a
    // message) stops the program with 2.
    virtual bool Boot(engine::World& world, const std::string& contentDir, std::string& error) = 0;
    // Work of booting that needs no world and is safe on another thread (making the game's sounds):
    // a window runs it while it opens, so booting finds it done.
    virtual void Prepare() {}
    // Called once after the last frame (flush saves).
    virtual void Shutdown(engine::World&) {}
    // The round state's name, for wait-state.
    virtual std::optional<std::string> StateName(engine::World&) { return std::nullopt; }
    // Every name StateName can answer, so a script's wait-state is checked before it runs (empty:
    // not checked).
    virtual std::vector<std::string> StateNames() const { return {}; }
    // What the player is looking at ("meter", "lists", "flight", "result", ...), so the window can
    // report its frame times per screen. The names are the game's own and live as long as it.
    virtual std::optional<std::string_view> ScreenName(engine::World&) { return std::nullopt; }
    // The meter marker's signed angle as the grading reads it, for wait-marker.
    virtual std::optional<float> MarkerAngle(engine::World&) { return std::nullopt; }
    // The lowest and highest angle MarkerAngle answers, so a script's wait-marker is checked before
    // it runs (nothing: not checked).
    virtual std::optional<std::pair<float, float>> MarkerRange() const { return std::nullopt; }
    virtual HostResult Dump(engine::World&, const std::string& /*file*/, std::string& /*error*/) {
        return HostResult::NotAvailable;
    }
    virtual HostResult Screenshot(engine::World&, const std::string& /*file*/, std::string& /*error*/) {
        return HostResult::NotAvailable;
    }
    // The wallet's coins, and the distance of the last shot in whole metres, for the summary of the
    // automatic round a machine without a display plays.
    virtual std::optional<long long> Coins(engine::World&) { return std::nullopt; }
    virtual std::optional<int> ShotDistance(engine::World&) { return std::nullopt; }
    // The round state's number (GamePlayState), or -1 before there is one; asks nothing of the heap,
    // so a recorder can look every frame.
    virtual int RoundState(engine::World&) { return -1; }
    // The design file the game was started with (empty: none).
    virtual std::string DesignFile() const { return {}; }
    // Reads `file` (empty: the design file in use) as the new design data: applied at the next meter
    // when it is good, refused with its message on screen and in the log when it is not. Failed
    // (with the message in `error`) for a refused file; the game goes on either way.
    virtual HostResult ReloadDesign(engine::World&, const std::string& /*file*/, std::string& /*error*/) {
        return HostResult::NotAvailable;
    }
};

// The game's host.
std::unique_ptr<GameHost> MakeGameHost();

}  // namespace content
