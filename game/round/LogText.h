#pragma once
// Numbers as the game's log lines write them: the shortest text that reads back as the same value
// ("75", "-37.5", "0.35").
#include <string>

#include "engine/core/Log.h"

inline std::string LogNumber(float value) {
    std::string text;
    engine::Log::Append(text, value);
    return text;
}
inline std::string LogNumber(int value) {
    return std::to_string(value);
}
