#pragma once
// One simulated player: plays rounds of the real game headless, tapping at an angle drawn from its
// skill, tapping on through the waits whose outcome is shown (as the game lets any player), collecting
// every reward, claiming the onboarding and spending coins between rounds by its policy. Each round
// becomes one row of the study.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/SimulatedPlayerCsv.h"
#include "app/SimulatedPlayerPolicies.h"
#include "app/SimulatedPlayerSkills.h"

namespace app {

struct PlayerSetup {
    int player = 0;        // index in the study, for the rows
    std::string playerId;  // skill and index within its skill and policy
    uint32_t seed = 1;     // the game's random stream and the player's own draws
    Skill skill = Skill::Good;
    Policy policy = Policy::Balanced;
    int rounds = 1;
    // A fixed tap angle instead of the skill's draws (paired comparisons).
    std::optional<float> angle;
    // Upgrade levels (strength, speed, bounce) set before the first round; 0 keeps the save's.
    int startStrength = 0, startSpeed = 0, startBounce = 0;
    bool boosters = true;  // false: no boosters are laid
    Options game;          // content and data directory, frame rate
};

// Plays the player's rounds; `onRound` hears each row as it is finished. False with `error` set
// when the game stopped the player (a broken content file, a round that never ended).
bool PlaySimulatedPlayer(const PlayerSetup& setup, const std::function<void(const RoundRow&)>& onRound,
                         std::string& error);

}  // namespace app
