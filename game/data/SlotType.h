#pragma once
// The kinds of item the player equips. PLAYER is the batsman's avatar; SETTING marks the settings
// panel, which lists no items.
#include <cstdint>

#include "game/data/EnumNames.h"

enum class SlotType : int32_t { NONE = 0, BAT = 1, BALL = 2, PLAYER = 3, SETTING = 4 };

template <>
struct EnumInfo<SlotType> {
    static constexpr std::array<std::string_view, 5> names = {"NONE", "BAT", "BALL", "PLAYER", "SETTING"};
};
