#pragma once
// One round of a simulated player as a row of the study's rounds.csv.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct RoundRow {
    int player = 0;        // place in the study's plan
    std::string playerId;  // skill and index within its skill and policy ("good-3"): the same in every study
    uint32_t seed = 0;     // the player's seed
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
    // Of spentCoins: what each upgrade took.
    long long spentStrength = 0, spentSpeed = 0, spentBounce = 0, spentOffline = 0;
    long long pickupCoins = 0, pickupDiamonds = 0;
    long long reward = 0;
    // Claimed from the onboarding popup after the round.
    long long onboardingCoins = 0, onboardingDiamonds = 0;
    long long coinsAfter = 0, diamondsAfter = 0;
    bool levelUp = false;
    // Coins and diamonds laid at the hit, and how many the ball collected.
    int pickupsLaid = 0, pickupsCollected = 0;
    long long spentDiamonds = 0;
};

// The CSV header and one row in the same column order.
std::string RoundCsvHeader();
std::string RoundCsvLine(const RoundRow& row);

}  // namespace app
