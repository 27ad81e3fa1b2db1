/*
 * Queued pointer, touch and key events become one frame's input state here, and free functions let
 * game code read it. The Queue methods only append; BeginFrame clears what belonged to the
 * previous frame, then applies events from the front in arrival order. It stops early at an event
 * that must wait, and that event and those behind it stay queued for the next call. Applied events
 * go to the observer, if one is set. The free functions read whichever state SetCurrent was last
 * given.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

// The touch flag travels only with the press. Moves and releases are queued with false and follow
// pointerIsTouch_, which the press sets when it is applied.
void InputState::QueuePointerDown(Vector2 position, bool asTouch) {
    queue_.push_back({RawEvent::Kind::PointerDown, position, 0, TouchPhase::Began, asTouch, {}});
}
void InputState::QueuePointerMove(Vector2 position) {
    queue_.push_back({RawEvent::Kind::PointerMove, position, 0, TouchPhase::Moved, false, {}});
}
void InputState::QueuePointerUp(Vector2 position) {
    queue_.push_back({RawEvent::Kind::PointerUp, position, 0, TouchPhase::Ended, false, {}});
}
void InputState::QueueTouch(int fingerId, TouchPhase phase, Vector2 position) {
    queue_.push_back({RawEvent::Kind::Touch, position, fingerId, phase, true, {}});
}
void InputState::QueueKeyDown(std::string name) {
    queue_.push_back({RawEvent::Kind::KeyDown, {}, 0, TouchPhase::Began, false, std::move(name)});
}
void InputState::QueueKeyUp(std::string name) {
    queue_.push_back({RawEvent::Kind::KeyUp, {}, 0, TouchPhase::Ended, false, std::move(name)});
}
void InputState::Queue(const InputEvent& e) {
    // The cast goes by number, here and in Tell, so the two Kind enumerations must keep the same
    // order.
    queue_.push_back({static_cast<RawEvent::Kind>(e.kind), e.position, e.fingerId, e.phase, e.asTouch,
                      std::string(e.keyName())});
}

void InputState::Tell(const RawEvent& e) const {
    InputEvent out;
    out.kind = static_cast<InputEvent::Kind>(e.kind);
    out.phase = e.phase;
    out.asTouch = e.asTouch;
    out.fingerId = e.fingerId;
    out.position = e.position;
    // copy adds no terminator, but key starts zeroed and at most 15 of its 16 characters are
    // written, so keyName() still finds an end.
    e.key.copy(out.key.data(), out.key.size() - 1);
    observer_->OnInputApplied(out);
}

void InputState::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

void InputState::ApplyTouch(int fingerId, TouchPhase phase, Vector2 position) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId; });
    if (phase == TouchPhase::Began) {
        if (it == touches_.end()) {
            touches_.push_back({fingerId, position, {}, TouchPhase::Began});
        } else {
            // A finger that begins again while listed restarts in its own entry, so touches_ holds
            // one entry per finger id.
            it->position = position;
            it->phase = TouchPhase::Began;
        }
        return;
    }
    // A move or an end for a finger that never began, or was already removed, is dropped.
    if (it == touches_.end()) return;
    // The delta needs the old position, so it is taken before the position is replaced. From (10,
    // 20) to (13, 24) it is (3, 4).
    it->deltaPosition = position - it->position;
    it->position = position;
    // A touch that began this frame keeps Began until the next frame.
    if (it->phase != TouchPhase::Began || phase == TouchPhase::Ended || phase == TouchPhase::Canceled)
        it->phase = phase;
}

void InputState::BeginFrame() {
    pointerDownThisFrame_ = false;
    pointerUpThisFrame_ = false;
    // Only the per-frame lists are emptied; keysHeld_ lasts until a release is applied.
    keysDown_.clear();
    keysUp_.clear();
    // Touches that ended last frame are gone; the rest become stationary until they move.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }

    bool pointerChanged = false;
    // Example: a press, a move and a release queued together. The first frame applies the press
    // and the move and returns at the release; the second applies the release.
    while (!queue_.empty()) {
        RawEvent& e = queue_.front();
        switch (e.kind) {
            case RawEvent::Kind::PointerDown:
                if (pointerChanged) return;  // the release of this frame's press waits for the next frame
                pointerChanged = true;
                pointerDownThisFrame_ = true;
                pointerHeld_ = true;
                pointerPosition_ = e.position;
                pointerIsTouch_ = e.asTouch;
                if (e.asTouch) ApplyTouch(0, TouchPhase::Began, e.position);
                break;
            case RawEvent::Kind::PointerMove:
                // Finger 0 follows the pointer only during a touch press; otherwise a move changes
                // just the pointer position.
                if (pointerIsTouch_ && pointerHeld_) ApplyTouch(0, TouchPhase::Moved, e.position);
                pointerPosition_ = e.position;
                break;
            case RawEvent::Kind::PointerUp:
                if (pointerChanged) return;
                pointerChanged = true;
                // A release without a press leaves the button state alone, yet it has already used
                // up this frame's one pointer change.
                if (!pointerHeld_) break;
                pointerUpThisFrame_ = true;
                pointerHeld_ = false;
                pointerPosition_ = e.position;
                if (pointerIsTouch_) ApplyTouch(0, TouchPhase::Ended, e.position);
                break;
            case RawEvent::Kind::Touch:
                ApplyTouch(e.fingerId, e.phase, e.position);
                break;
            case RawEvent::Kind::KeyDown:
                // Repeated key-down events for a held key add nothing, so GetKeyDown reports only
                // the first.
                if (std::find(keysHeld_.begin(), keysHeld_.end(), e.key) == keysHeld_.end()) {
                    keysHeld_.push_back(e.key);
                    keysDown_.push_back(e.key);
                }
                break;
            case RawEvent::Kind::KeyUp: {
                // A key pressed this frame is released next frame, so GetKeyDown is seen once.
                if (std::find(keysDown_.begin(), keysDown_.end(), e.key) != keysDown_.end()) return;
                auto it = std::find(keysHeld_.begin(), keysHeld_.end(), e.key);
                if (it != keysHeld_.end()) {
                    keysHeld_.erase(it);
                    keysUp_.push_back(e.key);
                }
                break;
            }
        }
        // The event is told after it is applied and before it is popped, because e refers to the
        // front of the queue. One held back by an early return is told in the frame that applies
        // it.
        if (observer_) Tell(e);
        queue_.pop_front();
    }
}

bool InputState::GetKeyDown(std::string_view name) const {
    return std::find(keysDown_.begin(), keysDown_.end(), name) != keysDown_.end();
}
bool InputState::GetKey(std::string_view name) const {
    return std::find(keysHeld_.begin(), keysHeld_.end(), name) != keysHeld_.end();
}
bool InputState::GetKeyUp(std::string_view name) const {
    return std::find(keysUp_.begin(), keysUp_.end(), name) != keysUp_.end();
}

namespace {
// Not owned: the state must stay alive until SetCurrent replaces it.
const InputState* g_current = nullptr;

const InputState& State() {
    // Without a current state, reads get no presses, touches or keys, and the default screen size
    // of 1080 by 1920.
    static InputState fallback;
    return g_current ? *g_current : fallback;
}
}  // namespace

namespace Input {
void SetCurrent(const InputState* state) {
    g_current = state;
}
bool GetMouseButtonDown(int button) {
    return State().GetMouseButtonDown(button);
}
bool GetMouseButton(int button) {
    return State().GetMouseButton(button);
}
bool GetMouseButtonUp(int button) {
    return State().GetMouseButtonUp(button);
}
Vector2 mousePosition() {
    return State().mousePosition();
}
int touchCount() {
    return State().touchCount();
}
// The index is not checked and must lie from 0 to touchCount() - 1. The touch is returned by
// value, so it stays usable after the next BeginFrame.
Touch GetTouch(int index) {
    return State().GetTouch(index);
}
bool GetKeyDown(std::string_view name) {
    return State().GetKeyDown(name);
}
bool GetKey(std::string_view name) {
    return State().GetKey(name);
}
bool GetKeyUp(std::string_view name) {
    return State().GetKeyUp(name);
}
}  // namespace Input

namespace Screen {
int width() {
    return State().screenWidth();
}
int height() {
    return State().screenHeight();
}
}  // namespace Screen

}  // namespace engine
