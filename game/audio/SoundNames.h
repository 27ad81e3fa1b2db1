#pragma once
// The effects and music the game plays by name.
#include <cstdint>

#include "game/data/EnumNames.h"

enum class SFXSoundNames : int32_t {
    NONE = 0,
    NORMAL_HIT = 1,
    PERFECT_HIT = 2,
    COIN_COLLECT = 3,
    BALL_BOUNCE = 4,
    COLLECTABLES_SOUND = 5,
    BAT_UNLOCK = 6,
    BUUTON_CLICK = 7,
    UPGRADE_BUTTON = 8,
    POPUP = 9,
    DISTANCEUI = 10,
    METER_TAP = 11,      // the tap that stops the meter
    PURCHASE = 12,       // an avatar bought or given
    BEST_DISTANCE = 13,  // the flying ball passes the best distance
    LEVEL_TARGET = 14,   // the flying ball passes the level's target
};

template <>
struct EnumInfo<SFXSoundNames> {
    static constexpr std::array<std::string_view, 15> names = {
        "NONE",       "NORMAL_HIT",    "PERFECT_HIT",    "COIN_COLLECT", "BALL_BOUNCE", "COLLECTABLES_SOUND",
        "BAT_UNLOCK", "BUUTON_CLICK",  "UPGRADE_BUTTON", "POPUP",        "DISTANCEUI",  "METER_TAP",
        "PURCHASE",   "BEST_DISTANCE", "LEVEL_TARGET"};
};

enum class MusicSoundNames : int32_t {
    NONE = 0,
    LEVEL_UPGRADE = 1,
    NORMAL_HIT = 2,
    PERFECT_HIT = 3,
    BETWEEN_ROUNDS = 4,  // a quiet loop under the meter
};

template <>
struct EnumInfo<MusicSoundNames> {
    static constexpr std::array<std::string_view, 5> names = {"NONE", "LEVEL_UPGRADE", "NORMAL_HIT",
                                                              "PERFECT_HIT", "BETWEEN_ROUNDS"};
};
