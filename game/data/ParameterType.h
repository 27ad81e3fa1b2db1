#pragma once
// The upgradable parameters. COUNT is their number, never a table key.
#include <cstdint>

#include "game/data/EnumNames.h"

enum class ParameterType : int32_t { STRENGTH = 0, SPEED = 1, BOUNCE = 2, OFFLINE = 3, COUNT = 4 };

template <>
struct EnumInfo<ParameterType> {
    static constexpr std::array<std::string_view, 5> names = {"STRENGTH", "SPEED", "BOUNCE", "OFFLINE",
                                                              "COUNT"};
};
