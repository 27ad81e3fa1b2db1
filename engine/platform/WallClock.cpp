/*
 * Answers the time from one process-wide source, which the Use functions switch; until one is
 * called, Now returns no value.
 */
#include "engine/platform/WallClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine::WallClock {

namespace {

enum class Source { None, System, Fixed };
Source g_source = Source::None;
int64_t g_start = 0;

}  // namespace

void UseSystemClock() {
    g_source = Source::System;
}

void UseFixedStart(int64_t startSeconds) {
    g_source = Source::Fixed;
    g_start = startSeconds;
}

void UseNone() {
    g_source = Source::None;
}

std::optional<int64_t> Now(double gameSeconds) {
    switch (g_source) {
        case Source::None:
            return std::nullopt;
        case Source::System:
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        case Source::Fixed:
            // Negative game time counts as zero and fractions are dropped: from a start of 1000,
            // 2.9 gives 1002 and -1 gives 1000.
            return g_start + static_cast<int64_t>(std::floor(std::max(0.0, gameSeconds)));
    }
    return std::nullopt;
}

}  // namespace engine::WallClock
