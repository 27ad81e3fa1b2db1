#pragma once
// Numbers as the game's log lines write them: the shortest text that reads back as the same value
// ("75", "-37.5", "0.35").
#include <charconv>
#include <string>

inline std::string LogNumber(float value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}
inline std::string LogNumber(int value) { return std::to_string(value); }
