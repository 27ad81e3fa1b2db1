#pragma once
// The calendar time the game reads, in whole seconds since 1970 (UTC). Three sources: the system
// clock (a window or a browser page), a fixed start that moves on with the game's own clock
// (headless runs given --clock, so tests are deterministic), or none (other headless runs and the
// tests: the same seed and script then give the same log whenever they run).
#include <cstdint>
#include <optional>

namespace engine::WallClock {

void UseSystemClock();
// Now() is `startSeconds` plus the whole seconds of game time passed to it.
void UseFixedStart(int64_t startSeconds);
void UseNone();

// `gameSeconds`: the unscaled game time since the start, which only the fixed start reads.
std::optional<int64_t> Now(double gameSeconds);

}  // namespace engine::WallClock
