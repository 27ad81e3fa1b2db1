#pragma once
// The kinds of booster that kick the ball on.
#include <cstdint>

enum class BoosterType : int32_t { TRAMPOLINE = 0, FAN = 1, SPRINGBOXGLOVE = 2 };
