#pragma once
// `sixer simulate`: a balancing study. Simulated players play the real game headless, one process
// per player on as many cores as asked; their rounds go to DIR/rounds.csv and the report tool
// turns them into DIR/summary.json, plots and DIR/report.html.
#include <optional>
#include <string>
#include <vector>

#include "app/SimulatedPlayer.h"

namespace app {

struct SimulateOptions {
    int players = 4;  // per skill and policy
    int rounds = 20;
    std::vector<Skill> skills{Skill::Good};
    std::vector<Policy> policies{Policy::Balanced};
    uint32_t seed = 1;
    std::string contentDir;  // resolved default when not given
    std::string outDir = "simulation";
    int jobs = 0;  // 0: every core
    std::optional<float> angle;
    int startStrength = 0, startSpeed = 0, startBounce = 0;
    bool report = true;
    bool help = false;
};

struct SimulateParse {
    SimulateOptions options;
    std::string error;
};

// `args` are the words after "simulate".
SimulateParse ParseSimulateCommandLine(const std::vector<std::string>& args);
std::string SimulateUsageText();
// The seed of the k-th player of every skill and policy, so that the same k shares the game's draws.
uint32_t PlayerSeed(uint32_t studySeed, int k);
// Returns the exit code.
int RunSimulate(const std::vector<std::string>& args);

}  // namespace app
