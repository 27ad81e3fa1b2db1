#pragma once
// Names of the game's enumerations, as the log and the design file write them. An enumeration
// opts in by specialising EnumInfo with its names in value order.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

template <typename E>
struct EnumInfo;

template <typename E>
std::string EnumName(E value) {
    const auto& names = EnumInfo<E>::names;
    const auto i = static_cast<long long>(value);
    if (i >= 0 && static_cast<size_t>(i) < names.size()) return std::string(names[static_cast<size_t>(i)]);
    return std::to_string(i);
}

// A value's name as a piece of a log line, copied straight into the line:
//   engine::Debug::Log("PlaySFxSound", Named(sound));
template <typename E>
struct NamedValue {
    E value;
};
template <typename E>
NamedValue<E> Named(E value) {
    return {value};
}
template <typename E>
void AppendTo(std::string& out, NamedValue<E> named) {
    const auto& names = EnumInfo<E>::names;
    const auto i = static_cast<long long>(named.value);
    if (i >= 0 && static_cast<size_t>(i) < names.size())
        out.append(names[static_cast<size_t>(i)]);
    else
        out.append(std::to_string(i));
}

// False, leaving `out` alone, when `text` names no value.
template <typename E>
bool ParseEnum(std::string_view text, E& out) {
    const auto& names = EnumInfo<E>::names;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

// "STRENGTH, SPEED, BOUNCE", for messages.
template <typename E>
std::string EnumNameList() {
    std::string out;
    for (std::string_view n : EnumInfo<E>::names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}
