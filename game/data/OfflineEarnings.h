#pragma once
// Coins earned while the game was closed: the OFFLINE level's rate a minute for the time since the
// game was last seen running, up to the design data's cap. A clock that went backwards pays
// nothing, and the time last seen never moves back with it, so setting the clock back and forth
// again pays no absence twice.
#include <cstdint>
#include <string>

class GameDataScriptable;

struct OfflinePay {
    int64_t awaySeconds = 0;   // the absence paid for (capped)
    int64_t sinceSeconds = 0;  // the whole absence
    int32_t coins = 0;
};

// What an absence from `lastSeen` to `now` pays at `offlineLevel`. Nothing when either is unknown (0
// or below) or the clock went backwards.
OfflinePay OfflinePayFor(const GameDataScriptable& design, int32_t offlineLevel, int64_t lastSeen,
                         int64_t now);

// "2 h 05 min", "12 min", "40 s": an absence as the popup says it.
std::string AwayText(int64_t seconds);
