#pragma once
// The meter band a tap landed in; it chooses how many pickups the shot lays out.
#include <cstdint>

enum class MetertapType : int32_t { PERFECT = 0, YELLOW = 1, GREEN = 2 };

const char* MetertapTypeName(MetertapType type);
