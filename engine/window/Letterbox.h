#pragma once
// The game keeps its portrait shape in a window of any size: the largest 9:16 rectangle that fits,
// centred, with bars around it. Window positions map into the game's screen pixels (origin at the
// bottom-left of that rectangle).
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {

struct Letterbox {
    // Width over height the game keeps.
    static constexpr float kAspect = 9.0f / 16.0f;

    // The game's rectangle inside a window of this many pixels, in pixels with origin bottom-left.
    static Rect Fit(int windowWidth, int windowHeight, float aspect = kAspect);
    // A window position (pixels, origin top-left, as the window system reports it) in the game's
    // screen pixels. Points on the bars land outside 0..size; `inside` says whether it hit the game.
    static Vector2 ToGame(const Rect& game, int windowHeight, Vector2 windowPoint, bool* inside = nullptr);
};

}  // namespace engine
