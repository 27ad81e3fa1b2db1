// The window's platform events turned into the game's input, and the test hooks that put events in
// the same queue so automation goes through the same translation as the player's hands.
#include <SDL.h>

#include <cctype>
#include <string>

#include "engine/persist/SaveWriter.h"
#include "engine/window/Window.h"

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kInPage = true;
#else
constexpr bool kInPage = false;
#endif

SDL_Window* Sdl(void* w) {
    return static_cast<SDL_Window*>(w);
}

std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Mouse events that SDL made from touches: the touches themselves arrive too.
bool FromTouch(Uint32 which) {
    return which == SDL_TOUCH_MOUSEID;
}

}  // namespace

bool Window::PollEvents(InputState& input) {
#ifdef __EMSCRIPTEN__
    UpdateSize();  // the page's size and pixel ratio can change at any time (rotation, zoom)
#endif
    bool keepRunning = true;
    SDL_Event e;
    // Every queued event is taken, even after a quit, so none is left for the next frame.
    while (SDL_PollEvent(&e))
        if (!Translate(e, input)) keepRunning = false;
    return keepRunning;
}

bool Window::Translate(const SDL_Event& e, InputState& input) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            // A phone may end a game in the background without a word: store everything now.
            SaveWriter::Shared().Drain();
            return true;
        case SDL_WINDOWEVENT:
            return OnWindowEvent(e);
        case SDL_KEYDOWN:
            return OnKeyDown(e, input);
        case SDL_KEYUP:
            input.QueueKeyUp(KeyName(e.key.keysym.sym));
            return true;
        case SDL_MOUSEBUTTONDOWN:
            OnMouseDown(e, input);
            return true;
        case SDL_MOUSEBUTTONUP:
            OnMouseUp(e, input);
            return true;
        case SDL_MOUSEMOTION:
            if (FromTouch(e.motion.which) || fingers_[0].used) return true;
            input.QueuePointerMove(
                ToGame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), nullptr));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            OnFinger(e, input);
            return true;
        default:
            return true;
    }
}

bool Window::OnWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return false;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            SaveWriter::Shared().Drain();
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateSize();
            return true;
        default:
            return true;
    }
}

bool Window::OnKeyDown(const SDL_Event& e, InputState& input) {
    if (e.key.repeat) return true;
    const SDL_Keycode key = e.key.keysym.sym;
    if (key == SDLK_F11) ToggleFullscreen();
    input.QueueKeyDown(KeyName(key));
    return key != SDLK_ESCAPE || kInPage;  // a page is closed by its tab
}

void Window::OnMouseDown(const SDL_Event& e, InputState& input) {
    if (e.button.button != SDL_BUTTON_LEFT || FromTouch(e.button.which) || fingers_[0].used) return;
    bool inside = false;
    const Vector2 p = ToGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y), &inside);
    if (!inside) return;  // a press on the bars is not a press in the game
    pointerDown_ = true;
    input.QueuePointerDown(p, true);
}

void Window::OnMouseUp(const SDL_Event& e, InputState& input) {
    if (e.button.button != SDL_BUTTON_LEFT || FromTouch(e.button.which) || !pointerDown_ || fingers_[0].used)
        return;
    pointerDown_ = false;
    input.QueuePointerUp(ToGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y), nullptr));
}

void Window::OnFinger(const SDL_Event& e, InputState& input) {
    bool inside = false;
    const Vector2 p = ToGame(e.tfinger.x * static_cast<float>(windowW_),
                             e.tfinger.y * static_cast<float>(windowH_), &inside);
    const int64_t sdlId = static_cast<int64_t>(e.tfinger.fingerId);
    int slot = -1;
    for (int i = 0; i < kFingers; ++i)
        if (fingers_[i].used && fingers_[i].sdlId == sdlId) slot = i;
    if (e.type == SDL_FINGERDOWN) {
        if (inside && slot < 0) FingerDown(sdlId, p, input);
        return;
    }
    if (slot < 0) return;
    const bool up = e.type == SDL_FINGERUP;
    if (slot == 0) {
        if (up) {
            pointerDown_ = false;
            input.QueuePointerUp(p);
        } else {
            input.QueuePointerMove(p);
        }
    } else {
        input.QueueTouch(slot, up ? TouchPhase::Ended : TouchPhase::Moved, p);
    }
    if (up) fingers_[slot].used = false;
}

void Window::FingerDown(int64_t sdlId, Vector2 p, InputState& input) {
    // Finger 0 is the primary pointer, as on a phone; it is free unless the mouse has it.
    int slot = -1;
    for (int i = pointerDown_ ? 1 : 0; i < kFingers && slot < 0; ++i)
        if (!fingers_[i].used) slot = i;
    if (slot < 0) return;
    fingers_[slot] = {true, sdlId};
    if (slot == 0) {
        pointerDown_ = true;
        input.QueuePointerDown(p, true);
    } else {
        input.QueueTouch(slot, TouchPhase::Began, p);
    }
}

void Window::SimulateMouseButton(Vector2 p, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(Sdl(window_));
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(p.x);
    e.button.y = static_cast<Sint32>(p.y);
    SDL_PushEvent(&e);
}

void Window::SimulateMouseMove(Vector2 p) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(Sdl(window_));
    e.motion.x = static_cast<Sint32>(p.x);
    e.motion.y = static_cast<Sint32>(p.y);
    SDL_PushEvent(&e);
}

void Window::SimulateKey(const std::string& name, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(Sdl(window_));
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDL_GetKeyFromName(name.c_str());
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    SDL_PushEvent(&e);
}

void Window::SimulateFinger(int64_t fingerId, Vector2 p, TouchPhase phase) {
    SDL_Event e{};
    e.type = phase == TouchPhase::Began ? SDL_FINGERDOWN
                                        : (phase == TouchPhase::Ended ? SDL_FINGERUP : SDL_FINGERMOTION);
    e.tfinger.fingerId = static_cast<SDL_FingerID>(fingerId);
    e.tfinger.x = windowW_ > 0 ? p.x / static_cast<float>(windowW_) : 0.0f;
    e.tfinger.y = windowH_ > 0 ? p.y / static_cast<float>(windowH_) : 0.0f;
    SDL_PushEvent(&e);
}

}  // namespace engine
