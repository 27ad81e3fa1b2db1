/*
 * Runs a fixed script against a freshly booted game and prints a summary of the round. The script
 * is parsed before the boot, so a parse error leaves nothing to shut down. The runner then
 * advances the world by one fixed step per frame, and the same callback notes each change of
 * state. The summary asks the host for the distance and the coins, so it has to come before
 * Shutdown.
 */
#include "app/AutomaticRound.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/QuitSignal.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/scene/World.h"

namespace app {

// The number after a state name is that wait's timeout. The last wait makes the round count as
// finished only once collecting the reward has led back to METERTAP.
const char* const kAutomaticRoundScript =
    "wait-state METERTAP 30\n"
    "wait 1.2\n"
    "tap\n"
    "wait-state RESULTUI 60\n"
    "wait 2\n"
    "click Canvas/ResultPopup/Panel/CollectButton\n"
    "wait-state METERTAP 30\n";

namespace {
std::string Coins(const std::optional<long long>& c) {
    return c ? std::to_string(*c) : "unknown";
}
}  // namespace

int RunAutomaticRound(const Options& o, content::GameHost& host) {
    Script script;
    std::string error;
    std::istringstream text(kAutomaticRoundScript);
    if (!ParseScript(text, "automatic round", script, error)) {
        std::fprintf(stderr, "sixer: %s\n", error.c_str());
        return kExitBadInput;
    }
    engine::World world;
    if (!host.Boot(world, o.contentDir, error)) {
        std::fprintf(stderr, "sixer: %s\n", error.c_str());
        return kExitBadInput;
    }
    if (!host.StateName(world)) {
        std::printf("automatic round: the game cannot play a round yet (it has no round state)\n");
        host.Shutdown(world);
        return kExitBadInput;
    }
    const std::optional<long long> coinsBefore = host.Coins(world);
    std::vector<std::string> states;
    const float dt = 1.0f / static_cast<float>(o.framesPerSecond);
    // Only changes are kept: METERTAP on a hundred frames and then RESULTUI gives two entries. A
    // missing state adds nothing.
    auto noteState = [&] {
        if (auto s = host.StateName(world); s && (states.empty() || states.back() != *s))
            states.push_back(*s);
    };
    // Notes the starting state, which the first tick might already leave.
    noteState();
    RunnerConfig config;
    config.script = &script;
    ScriptRunner runner(world, host, config, [&] {
        world.Tick(dt);
        noteState();
        return true;
    });
    const int code = runner.Run();

    std::string seen;
    for (const std::string& s : states) seen += (seen.empty() ? "" : " -> ") + s;
    const std::optional<int> distance = host.ShotDistance(world);
    std::printf("automatic round: %s\n", code == kExitOk && QuitSignal() == 0 ? "played" : "stopped early");
    std::printf("  states: %s\n", seen.c_str());
    std::printf("  distance: %s\n", distance ? (std::to_string(*distance) + " m").c_str() : "unknown");
    std::printf("  coins: %s before, %s after\n", Coins(coinsBefore).c_str(),
                Coins(host.Coins(world)).c_str());
    host.Shutdown(world);
    return code;
}

}  // namespace app
