/*
 * Follows the pointer from press to swipe and reports the direction. Update records the start,
 * then calls swipeDirection each frame until it recognises a direction or the button is released.
 * The result waits in sSwipeDirection until getSwipeDirection takes it.
 */
#include "game/toolkit/SwipeControl.h"

#include <cmath>
#include <limits>

#include "engine/input/Input.h"

namespace Input = engine::Input;

SwipeControl::SwipeDirection SwipeControl::getSwipeDirection() {
    const SwipeDirection d = sSwipeDirection;
    sSwipeDirection = SwipeDirection::Null;
    return d;
}

SwipeControl::SwipeDirection SwipeControl::swipeDirection() {
    inputX = fFinalX - fInitialX;
    inputY = fFinalY - fInitialY;
    const float dx = inputX, dy = inputY;
    // A vertical drag has no finite slope, so it gets an infinite one with the sign of dy: dx 0
    // and dy 30 give plus infinity, which passes the Jump test.
    slope = dx != 0.0f ? dy / dx
                       : (dy >= 0.0f ? std::numeric_limits<float>::infinity()
                                     : -std::numeric_limits<float>::infinity());
    fDistance = std::sqrt(dx * dx + dy * dy);
    const float m = slope;
    if (fDistance <= fSensitivity) return SwipeDirection::Null;
    // With dx 10 and dy 20 the distance is about 22.4, above the default 15, and the slope is 2,
    // so this is Jump. With dx -20 and dy 5 the slope is -0.25, so it is Left. An exact diagonal
    // has slope 1 or -1, matches no test and gives Null.
    if ((dx >= 0 && dy > 0 && m > 1) || (dx <= 0 && dy > 0 && m < -1)) return SwipeDirection::Jump;
    if (dx > 0 && ((dy >= 0 && m >= 0 && m < 1) || (dy <= 0 && m > -1 && m <= 0)))
        return SwipeDirection::Right;
    if (dx < 0 && ((dy >= 0 && m > -1 && m <= 0) || (dy <= 0 && m >= 0 && m < 1)))
        return SwipeDirection::Left;
    if ((dx >= 0 && dy < 0 && m < -1) || (dx <= 0 && dy < 0 && m > 1)) return SwipeDirection::Duck;
    return SwipeDirection::Null;
}

void SwipeControl::Update() {
    const engine::Vector2 pointer = Input::mousePosition();
    const int h = engine::Screen::height();
    // The top eighth of the screen is for buttons, not gestures.
    if (pointer.y > 0 && pointer.y < static_cast<float>(h - h / 8)) {
        // Flag 0 waits for a press and 1 tracks it. In the press frame both ends are equal, so the
        // distance is 0 and nothing is recognised yet.
        if (iTouchStateFlag == 0 && Input::GetMouseButtonDown(0)) {
            fInitialX = pointer.x;
            fInitialY = pointer.y;
            iTouchStateFlag = 1;
            sSwipeDirection = SwipeDirection::Null;
        }
        if (iTouchStateFlag == 1) {
            fFinalX = pointer.x;
            fFinalY = pointer.y;
            sSwipeDirection = swipeDirection();
            // Going back to 0 on recognition makes one drag yield one direction; the next needs a
            // new press.
            if (sSwipeDirection != SwipeDirection::Null || Input::GetMouseButtonUp(0)) iTouchStateFlag = 0;
        }
    }
    // Subscribers are called every frame, mostly with Null, and this read clears the direction.
    // Without subscribers it stays for a caller of getSwipeDirection.
    if (OnSwipe.HasSubscribers()) OnSwipe.Raise(getSwipeDirection());
}
