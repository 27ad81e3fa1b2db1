#pragma once
// Input as the game reads it: the primary pointer, touches and keys. The window or a script queues
// raw events between frames; the world turns them into this frame's state at the start of the frame.
// Only one press or release of the pointer is applied per frame, so a quick click still shows as a
// frame with the button down and a later frame with it up.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// One raw event as the frame applied it, in a fixed-size record (a replay keeps these; the key
// name is cut to 15 bytes, longer than any key name the platform gives).
struct InputEvent {
    enum class Kind : uint8_t { PointerDown, PointerMove, PointerUp, Touch, KeyDown, KeyUp };
    Kind kind = Kind::PointerDown;
    TouchPhase phase = TouchPhase::Began;
    bool asTouch = false;
    int fingerId = 0;
    Vector2 position;
    std::array<char, 16> key{};
    std::string_view keyName() const { return {key.data(), std::char_traits<char>::length(key.data())}; }
};

// Told of every event a frame applies, in order, so a round can be recorded as it is played.
class InputObserver {
  public:
    virtual ~InputObserver() = default;
    virtual void OnInputApplied(const InputEvent& event) = 0;
};

class InputState {
  public:
    // Platform side. Positions are in pixels, origin bottom-left. `asTouch` also reports the pointer
    // as finger 0, as a phone reports a finger.
    void QueuePointerDown(Vector2 position, bool asTouch = true);
    void QueuePointerMove(Vector2 position);
    void QueuePointerUp(Vector2 position);
    void QueueTouch(int fingerId, TouchPhase phase, Vector2 position);
    void QueueKeyDown(std::string name);
    void QueueKeyUp(std::string name);
    // A recorded event, queued as it was applied (a replay plays them back frame for frame).
    void Queue(const InputEvent& event);
    void SetScreenSize(int width, int height);
    // At most one observer; nullptr removes it. It must outlive its place here.
    void SetObserver(InputObserver* observer) { observer_ = observer; }
    // Applies queued events; called by the world at the start of each frame.
    void BeginFrame();
    bool hasQueuedEvents() const { return !queue_.empty(); }

    // Game side.
    bool GetMouseButtonDown(int button) const { return button == 0 && pointerDownThisFrame_; }
    bool GetMouseButton(int button) const { return button == 0 && pointerHeld_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && pointerUpThisFrame_; }
    Vector2 mousePosition() const { return pointerPosition_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    // Key names are lower case: "space", "escape", "f", "f11", "left", "return".
    bool GetKeyDown(std::string_view name) const;
    bool GetKey(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    bool anyKeyDown() const { return !keysDown_.empty() || pointerDownThisFrame_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

  private:
    struct RawEvent {
        enum class Kind { PointerDown, PointerMove, PointerUp, Touch, KeyDown, KeyUp } kind;
        Vector2 position;
        int fingerId = 0;
        TouchPhase phase = TouchPhase::Began;
        bool asTouch = false;
        std::string key;
    };
    void ApplyTouch(int fingerId, TouchPhase phase, Vector2 position);
    void Tell(const RawEvent& e) const;

    std::deque<RawEvent> queue_;
    bool pointerDownThisFrame_ = false;
    bool pointerUpThisFrame_ = false;
    bool pointerHeld_ = false;
    bool pointerIsTouch_ = false;
    Vector2 pointerPosition_;
    std::vector<Touch> touches_;
    std::vector<std::string> keysHeld_;
    std::vector<std::string> keysDown_;
    std::vector<std::string> keysUp_;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    InputObserver* observer_ = nullptr;
};

// The names game code uses (and Screen's below); they read the current world's input.
namespace Input {
// The input they read: the world sets its own as it becomes current, and nullptr as it goes (the
// names then read an empty input).
void SetCurrent(const InputState* state);
bool GetMouseButtonDown(int button);
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
Vector2 mousePosition();
int touchCount();
Touch GetTouch(int index);
bool GetKeyDown(std::string_view name);
bool GetKey(std::string_view name);
bool GetKeyUp(std::string_view name);
}  // namespace Input

namespace Screen {
int width();
int height();
}  // namespace Screen

}  // namespace engine
