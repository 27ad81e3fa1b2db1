#pragma once
// The study's players, each played in a process of its own (forked, so it starts with the parent's
// loaded state), at most `jobs` at a time; their rows come back through a pipe, one line a round.
#include <cstdint>
#include <string>
#include <vector>

#include "app/SimulateOptions.h"

namespace app {

// A player's place in the study: which skill, policy and seed it plays with.
struct PlannedPlayer {
    Skill skill;
    Policy policy;
    int k;  // index within its skill and policy
};

// Every skill, then every policy, then k: the order of the rows.
std::vector<PlannedPlayer> Plan(const SimulateOptions& o);
// The seed of the k-th player of every skill and policy, so that the same k shares the game's draws.
uint32_t PlayerSeed(uint32_t studySeed, int k);

// Runs the players (those of --part only, when given); rows[i] receives player i's lines in round
// order. False when one failed or a
// quit signal stopped the study (the running players are then ended).
bool RunPlayers(const SimulateOptions& o, const std::vector<PlannedPlayer>& plan,
                std::vector<std::vector<std::string>>& rows);

// "42s", "3m05s", "1h02m".
std::string DurationText(double seconds);

}  // namespace app
