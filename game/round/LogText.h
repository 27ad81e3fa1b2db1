#pragma once
// Numbers as the game's log lines write them: the shortest text that reads back as the same value
// ("75", "-37.5", "0.35").
#include <charconv>
#include <string>

#include "engine/core/FloatText.h"

inline std::string LogNumber(float value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
#else
    return engine::ShortestFloatText(value);
#endif
}
inline std::string LogNumber(int value) { return std::to_string(value); }
