#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, the game's portrait picture
// inside bars, and the platform's mouse, touch and key events turned into the game's input.
//
// The left mouse button is the primary pointer and also finger 0, as on a phone; real touches keep
// their finger ids. Positions are the game's screen pixels, origin bottom-left, bars removed.
// Escape and closing the window ask to quit; F11 toggles full screen. The window and its context
// are Window.cpp; the events' translation and the test hooks that feed it, WindowEvents.cpp.
#include <cstdint>
#include <string>

#include "engine/core/Rect.h"
#include "engine/input/Input.h"

union SDL_Event;

namespace engine {

struct WindowSettings {
    std::string title = "Sixer";
    int width = 540;
    int height = 960;
    bool resizable = true;
    // A hidden window still has a GL context (tests, benchmarks, screenshots).
    bool hidden = false;
    bool vsync = true;
    bool fullscreen = false;
};

// Mesa's llvmpipe and softpipe, SwiftShader, Microsoft's and Apple's software rasterisers: by the
// GL_RENDERER string. They draw on the processor, where every sample and every copy costs.
bool IsSoftwareRenderer(const std::string& glRenderer);

class Window {
  public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with the reason when no window or GL context can be made. `noDisplay` says the
    // machine has no display at all (rather than a display that refused).
    bool Open(const WindowSettings& settings, std::string& error, bool* noDisplay = nullptr);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Moves the platform's events into `input`; false when the player asked to quit.
    bool PollEvents(InputState& input);
    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }

    // Size of the window's picture in pixels, and the game's rectangle inside it.
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    Rect gameRect() const { return game_; }

    // A point in the game's screen pixels as a window point (origin top-left), where a click lands on it.
    Vector2 ToWindowPoint(Vector2 gamePoint) const;

    // Resizes the window (in window points); the bars and the game's rectangle follow.
    void SetSize(int width, int height);

    // Puts platform events in the window's queue as if the player had made them, so automation
    // and tests go through the same translation as real input. Positions in window points, origin
    // top-left; keys by their names ("space", "escape").
    void SimulateMouseButton(Vector2 windowPoint, bool down);
    void SimulateMouseMove(Vector2 windowPoint);
    void SimulateKey(const std::string& name, bool down);
    void SimulateFinger(int64_t fingerId, Vector2 windowPoint, TouchPhase phase);

    // In a page: the game's picture (the 9:16 part of the canvas) has at most `pixels` pixels (0: the
    // device's full pixel ratio), the browser scaling the canvas up; for renderers that draw on the
    // processor.
    void LimitPicturePixels(long long pixels) {
        picturePixels_ = pixels;
        UpdateSize();
    }

    // Drawable pixels per window point (a page's device pixel ratio).
    float pixelRatio() const {
        return windowW_ > 0 ? static_cast<float>(drawableW_) / static_cast<float>(windowW_) : 1.0f;
    }

    // The driver's GL_RENDERER string; in a page the unmasked one where the browser tells it.
    std::string rendererName() const;

    // Binds the window's own framebuffer to draw into.
    void BindFramebuffer();
    // Shows what was drawn into the window's framebuffer.
    void SwapBuffers();

  private:
    void UpdateSize();
    // Event translation (WindowEvents.cpp); those that return bool return false for a quit.
    bool Translate(const SDL_Event& e, InputState& input);
    bool OnWindowEvent(const SDL_Event& e);
    bool OnKeyDown(const SDL_Event& e, InputState& input);
    void OnMouseDown(const SDL_Event& e, InputState& input);
    void OnMouseUp(const SDL_Event& e, InputState& input);
    void OnFinger(const SDL_Event& e, InputState& input);
    void FingerDown(int64_t sdlId, Vector2 p, InputState& input);
    Vector2 ToGame(float windowX, float windowY, bool* inside) const;

    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool fullscreen_ = false;
    bool pointerDown_ = false;
    // Platform finger ids by the game's finger id.
    static constexpr int kFingers = 10;
    struct Finger {
        bool used = false;
        int64_t sdlId = 0;
    };
    Finger fingers_[kFingers];
    int windowW_ = 0, windowH_ = 0, drawableW_ = 0, drawableH_ = 0;
    long long picturePixels_ = 0;
    Rect game_;
};

}  // namespace engine
