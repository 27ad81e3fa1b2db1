/*
 * Ties each surface value to its name by position, so both lists must keep one order.
 */
#pragma once
// The surface the ball touches.
#include <cstdint>

#include "game/data/EnumNames.h"

enum class ObjectType : int32_t { GROUND = 0, ROAD = 1, OTHER = 2 };

template <>
struct EnumInfo<ObjectType> {
    static constexpr std::array<std::string_view, 3> names = {"GROUND", "ROAD", "OTHER"};
};
