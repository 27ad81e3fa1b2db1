#include "engine/window/Window.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif
#include "engine/window/Gl.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/window/GlShader.h"
#include "engine/window/Letterbox.h"

#ifdef __EMSCRIPTEN__
extern "C" void sixer_page_renderer(char* out, int size);  // web/library.js
#endif

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
constexpr int kWantMajor = 3, kWantMinor = 0;
constexpr bool kWantEs = true;
constexpr const char* kWantName = "OpenGL ES 3.0";
constexpr bool kInPage = true;
#else
constexpr int kWantMajor = 3, kWantMinor = 3;
constexpr bool kWantEs = false;
constexpr const char* kWantName = "OpenGL 3.3";
constexpr bool kInPage = false;
#endif

SDL_Window* Sdl(void* w) {
    return static_cast<SDL_Window*>(w);
}

#if defined(SIXER_GL_DEBUG) && !defined(__EMSCRIPTEN__)
// Debug builds: the driver reports GL errors (and its serious warnings) as they happen, on the
// calling thread, so a wrong call shows up in the log at the call that made it.
void GLAPIENTRY OnGlMessage(GLenum, GLenum type, GLuint id, GLenum severity, GLsizei, const GLchar* text,
                            const void*) {
    if (severity == GL_DEBUG_SEVERITY_NOTIFICATION) return;
    const bool error = type == GL_DEBUG_TYPE_ERROR;
    Log::Write(error ? LogLevel::Error : LogLevel::Warning,
               std::string(error ? "GL error " : "GL warning ") + std::to_string(id) + ": " + text);
}
#endif

bool HasDisplayVariable() {
#ifdef __EMSCRIPTEN__
    // A page always has its canvas; node (the tests) has none.
    return Application::inBrowserPage();
#endif
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

}  // namespace

bool IsSoftwareRenderer(const std::string& glRenderer) {
    std::string r = glRenderer;
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name :
         {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "gdi generic", "swrast"})
        if (r.find(name) != std::string::npos) return true;
    return false;
}

Window::~Window() {
    Close();
}

bool Window::Open(const WindowSettings& s, std::string& error, bool* noDisplay) {
    if (noDisplay) *noDisplay = false;
    if (!HasDisplayVariable()) {
        if (noDisplay) *noDisplay = true;
        error = "no display (DISPLAY is not set)";
        return false;
    }
    // Touches arrive as touches; SDL's copies of them as mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The video layer starts once and stays for the life of the process: closing it would unload
    // the GL driver, which a later window would load again.
    static bool videoStarted = false;
    if (!videoStarted && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (noDisplay) *noDisplay = true;
        error = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    videoStarted = true;
    // OpenGL 3.3 core on the desktop; OpenGL ES 3.0 (WebGL 2) in a browser.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kWantMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kWantMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        kWantEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
#if defined(SIXER_GL_DEBUG) && !defined(__EMSCRIPTEN__)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
#endif
    // In a page the canvas's pixel ratio is set in UpdateSize, not by SDL.
    Uint32 flags = SDL_WINDOW_OPENGL | (kInPage ? 0 : SDL_WINDOW_ALLOW_HIGHDPI);
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    fullscreen_ = s.fullscreen;
    flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                               s.height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(Sdl(window_));
    if (!context_) {
        error = std::string("cannot make an ") + kWantName + " context: " + SDL_GetError();
        Close();
        return false;
    }
    const gl::ContextVersion made = gl::CurrentContextVersion();
    if (made.major * 10 + made.minor < kWantMajor * 10 + kWantMinor) {
        error = std::string("the OpenGL driver offers version ") + std::to_string(made.major) + "." +
                std::to_string(made.minor) + ", not " + kWantName;
        Close();
        return false;
    }
    gl::SetGlslDialect(gl::DialectFor(made));
#if defined(SIXER_GL_DEBUG) && !defined(__EMSCRIPTEN__)
    if (made.major * 10 + made.minor >= 43 || gl::HasExtension("GL_KHR_debug")) {
        glEnable(GL_DEBUG_OUTPUT);
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(OnGlMessage, nullptr);
    }
#endif
    SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);
    if (!s.hidden) SDL_ShowWindow(Sdl(window_));
    UpdateSize();
    return true;
}

void Window::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(Sdl(window_));
    context_ = nullptr;
    window_ = nullptr;
}

void Window::UpdateSize() {
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas with CSS (the whole window); its pixels are the CSS size times the
    // device pixel ratio, so the UI is drawn sharp (the 3D view has its own scale, DrawChoice).
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    // A limit counts the game's picture, the 9:16 part of the canvas: the bars cost little.
    const double pictureW = std::min(cssW, cssH * Letterbox::kAspect);
    const double picture = pictureW * pictureW / Letterbox::kAspect;
    if (picturePixels_ > 0 && picture * ratio * ratio > static_cast<double>(picturePixels_))
        ratio = std::sqrt(static_cast<double>(picturePixels_) / std::max(1.0, picture));
    const int w = std::max(1, static_cast<int>(cssW * ratio + 0.5)),
              h = std::max(1, static_cast<int>(cssH * ratio + 0.5));
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size("#canvas", &cw, &ch);
    if (cw != w || ch != h) emscripten_set_canvas_element_size("#canvas", w, h);
    // SDL's window size is the unit of its event positions; the canvas's pixels are the picture.
    SDL_GetWindowSize(Sdl(window_), &windowW_, &windowH_);
    drawableW_ = w;
    drawableH_ = h;
#else
    SDL_GetWindowSize(Sdl(window_), &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(Sdl(window_), &drawableW_, &drawableH_);
#endif
    game_ = Letterbox::Fit(drawableW_, drawableH_);
}

Vector2 Window::ToGame(float wx, float wy, bool* inside) const {
    // Window points to drawable pixels (they differ on high-density screens).
    const float sx = windowW_ > 0 ? static_cast<float>(drawableW_) / static_cast<float>(windowW_) : 1.0f;
    const float sy = windowH_ > 0 ? static_cast<float>(drawableH_) / static_cast<float>(windowH_) : 1.0f;
    return Letterbox::ToGame(game_, drawableH_, {wx * sx, wy * sy}, inside);
}

Vector2 Window::ToWindowPoint(Vector2 g) const {
    const float sx = drawableW_ > 0 ? static_cast<float>(windowW_) / static_cast<float>(drawableW_) : 1.0f;
    const float sy = drawableH_ > 0 ? static_cast<float>(windowH_) / static_cast<float>(drawableH_) : 1.0f;
    return {(game_.x + g.x) * sx, (static_cast<float>(drawableH_) - game_.y - g.y) * sy};
}

void Window::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(Sdl(window_), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateSize();
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(Sdl(window_), width, height);
    UpdateSize();
}

std::string Window::rendererName() const {
#ifdef __EMSCRIPTEN__
    // WebGL masks GL_RENDERER ("WebKit WebGL"), so a software renderer would go unnoticed; the page
    // asks for the unmasked one (web/library.js).
    char unmasked[256];
    sixer_page_renderer(unmasked, sizeof unmasked);
    if (unmasked[0]) return unmasked;
#endif
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

void Window::BindFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(Sdl(window_));
}

}  // namespace engine
