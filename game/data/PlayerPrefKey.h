#pragma once
// The integer preferences of the game. The key text of each is the value's name, letter for
// letter: PlayerPrefKeyName(PlayerPrefKey::SOUND_ON) is "SOUND_ON".
#include <cstdint>

#include "game/data/EnumNames.h"

enum class PlayerPrefKey : int32_t {
    LEVEL_KEY = 0,      // a level number; nothing reads it
    UPGRADE_LEVEL = 1,  // unused
    CURR_COIN = 2,      // unused
    MAX_DISTANCE = 3,   // the longest shot so far, whole metres
    TOTAL_COIN = 4,     // unused
    SOUND_ON = 5,       // 1 on, anything else off; read with the default 1
    ONBOARDING = 6,     // 0 not yet due, 1 due, 2 claimed
    PERFECT_SHOTS = 7,  // perfect shots ever made
    NORMAL_SHOTS = 8,   // other shots ever made
};

template <>
struct EnumInfo<PlayerPrefKey> {
    static constexpr std::array<std::string_view, 9> names = {
        "LEVEL_KEY", "UPGRADE_LEVEL", "CURR_COIN",     "MAX_DISTANCE", "TOTAL_COIN",
        "SOUND_ON",  "ONBOARDING",    "PERFECT_SHOTS", "NORMAL_SHOTS"};
};

inline std::string PlayerPrefKeyName(PlayerPrefKey key) {
    return EnumName(key);
}

// What the game reads for a key never stored: 1 for SOUND_ON (a fresh install has sound), 0 for
// the others.
constexpr int32_t PlayerPrefKeyDefault(PlayerPrefKey key) {
    return key == PlayerPrefKey::SOUND_ON ? 1 : 0;
}
