#pragma once
// How rare a booster is; the rarity draw picks one, then the first booster of it.
#include <cstdint>

#include "game/data/EnumNames.h"

enum class BoosterRarity : int32_t { COMMON = 0, RARE = 1, EPIC = 2 };

template <>
struct EnumInfo<BoosterRarity> {
    static constexpr std::array<std::string_view, 3> names = {"COMMON", "RARE", "EPIC"};
};
