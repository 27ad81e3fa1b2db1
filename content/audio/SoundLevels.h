#pragma once
// How loud each code-made sound plays. Every clip is scaled to the same peak, kCommonPeakDb, which
// leaves room for a few sounds to overlap below the mix's limiter, and then by its own gain: the
// hits and the collect stand out, the pickups and clicks sit lower, the crowd stays behind.
#include <string_view>

namespace sounds {

inline constexpr float kCommonPeakDb = -8.0f;

struct Level {
    std::string_view clip;  // the clip's name
    float gainDb;           // over the common peak
};

inline constexpr Level kLevels[] = {
    {"NORMAL_HIT", 4.0f},    {"PERFECT_HIT", 5.0f},         {"COIN_COLLECT", 4.0f},
    {"BALL_BOUNCE", 0.0f},   {"COLLECTABLES_SOUND", -2.0f}, {"BAT_UNLOCK", 2.0f},
    {"BUUTON_CLICK", -2.0f}, {"UPGRADE_BUTTON", 0.0f},      {"POPUP", 0.0f},
    {"DISTANCEUI", 1.0f},    {"LEVEL_UPGRADE", 0.0f},       {"Crowd", -8.0f},
    {"TRAMPOLINE", -1.0f},   {"METER_TAP", -3.0f},          {"PURCHASE", 2.0f},
    {"BEST_DISTANCE", 2.0f}, {"LEVEL_TARGET", 3.0f},        {"BETWEEN_ROUNDS", -14.0f},
};

// The crowd's murmur under its cheer (the quieter snapshot's level of the crowd group), dB.
inline constexpr float kCrowdMurmurDb = -12.0f;

// The linear peak a clip of that name is scaled to; a name not in the table gets the common peak.
float PeakFor(std::string_view clip);

}  // namespace sounds
