#pragma once
// One simulated player: plays rounds of the real game headless, tapping at an angle drawn from its
// skill, collecting every reward, claiming the onboarding and spending coins between rounds by its
// policy. Each round becomes one row of the study.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {

enum class Skill { Perfect, Good, Casual, Random };
enum class Policy { Cheapest, StrengthFirst, Balanced, None };

const char* SkillName(Skill s);
const char* PolicyName(Policy p);
std::optional<Skill> ParseSkill(const std::string& text);
std::optional<Policy> ParsePolicy(const std::string& text);

struct PlayerSetup {
    int player = 0;     // index in the study, for the rows
    uint32_t seed = 1;  // the game's random stream and the player's own draws
    Skill skill = Skill::Good;
    Policy policy = Policy::Balanced;
    int rounds = 1;
    // A fixed tap angle instead of the skill's draws (paired comparisons).
    std::optional<float> angle;
    // Upgrade levels (strength, speed, bounce) set before the first round; 0 keeps the save's.
    int startStrength = 0, startSpeed = 0, startBounce = 0;
    Options game;  // content and data directory, frame rate
};

struct RoundRow {
    int player = 0;
    int round = 0;
    std::string skill, policy;
    int strength = 0, speed = 0, bounce = 0, offline = 0, mainLevel = 0;
    float markerAngle = 0.0f;
    std::string grade;
    float launchSpeed = 0.0f;
    int distance = 0;
    int bounces = 0;
    int boosters = 0;
    // Mean vertical speed (m/s, up positive) the boosters left the ball with; none without boosters.
    std::optional<float> boosterLift;
    long long coinsBefore = 0, diamondsBefore = 0;
    long long spentCoins = 0;
    long long pickupCoins = 0, pickupDiamonds = 0;
    long long reward = 0;
    long long coinsAfter = 0, diamondsAfter = 0;
    bool levelUp = false;
};

// The CSV header and one row in the same column order.
std::string RoundCsvHeader();
std::string RoundCsvLine(const RoundRow& row);

// Plays the player's rounds; `onRound` hears each row as it is finished. False with `error` set
// when the game stopped the player (a broken content file, a round that never ended).
bool PlaySimulatedPlayer(const PlayerSetup& setup, const std::function<void(const RoundRow&)>& onRound,
                         std::string& error);

}  // namespace app
