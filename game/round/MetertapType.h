#pragma once
// The meter band a tap landed in; it chooses how many pickups the shot lays out.
#include <cstdint>

#include "game/data/EnumNames.h"

enum class MetertapType : int32_t { PERFECT = 0, YELLOW = 1, GREEN = 2 };

template <>
struct EnumInfo<MetertapType> {
    static constexpr std::array<std::string_view, 3> names = {"PERFECT", "YELLOW", "GREEN"};
};
