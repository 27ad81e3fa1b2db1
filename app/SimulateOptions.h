#pragma once
// What `sixer simulate` is asked to do: the study's options, read from its command line and
// checked against the design data before anything runs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/SimulatedPlayerPolicies.h"
#include "app/SimulatedPlayerSkills.h"

class GameDataScriptable;

namespace app {

// A run of the study's players by their place in the plan (a cluster's shard).
struct PlayerPart {
    int first = 0;
    int count = 0;
};

struct SimulateOptions {
    int players = 4;  // per skill and policy
    int rounds = 20;
    std::vector<Skill> skills{Skill::Good};
    std::vector<Policy> policies{Policy::Balanced};
    uint32_t seed = 1;
    std::string contentDir;  // resolved default when not given
    std::string outDir = "simulation";
    int jobs = 0;  // 0: one per core the affinity mask allows
    std::optional<float> angle;
    int startStrength = 0, startSpeed = 0, startBounce = 0;
    std::optional<PlayerPart> part;  // only these players of the plan
    bool boosters = true;            // false: the spawner lays no boosters (a shot's own distance)
    bool report = true;
    bool studyOnly = false;  // writes study.json and plays nobody (a cluster's driver)
    bool help = false;
};

struct SimulateParse {
    SimulateOptions options;
    std::string error;
};

// `args` are the words after "simulate".
SimulateParse ParseSimulateCommandLine(const std::vector<std::string>& args);
std::string SimulateUsageText();
// The cores the process may run on (its affinity mask), at least 1.
int UsableCores();
// --levels names levels the design tables have (a level past a table would play with its values
// missing). False with `error` set when one does not.
bool CheckStartLevels(const SimulateOptions& o, const GameDataScriptable& design, std::string& error);

}  // namespace app
