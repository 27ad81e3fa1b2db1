/*
 * Numbers the bats and gives each a text name for the helpers in EnumNames.h.
 */
#pragma once
// The bat of a level's unlock entry.
#include <cstdint>

#include "game/data/EnumNames.h"

enum class BatType : int32_t {
    Pan = 0,
    Drumstick = 1,
    Banana = 2,
    Oar = 3,
    Fish = 4,
    Hockey_Stick = 5,
    Umbrella = 6,
    Cricket_Bat = 7,
    Crowbar = 8,
    Battle_Axe = 9,
};

// Order matters, because ParseEnum casts the index: "Oar" at index 3 becomes BatType::Oar.
template <>
struct EnumInfo<BatType> {
    static constexpr std::array<std::string_view, 10> names = {
        "Pan",          "Drumstick", "Banana",      "Oar",     "Fish",
        "Hockey_Stick", "Umbrella",  "Cricket_Bat", "Crowbar", "Battle_Axe"};
};
