#pragma once
// The seam between the game and its window's code. The native game keeps that code in a module of
// its own (sixer-window.so beside the binary), loaded only when a window is opened, so a headless
// run never maps SDL2, OpenGL and the libraries they bring (WindowSeamLoader.cpp). The tests, the
// benchmarks and the browser build link it in (WindowSeam.cpp, which is also the module's entry).
#include "app/CommandLine.h"
#include "app/Script.h"
#include "app/WindowRunner.h"
#include "content/GameHost.h"

namespace app {

// Opens the window and runs the game in it, as RunWindow. When the window's code cannot be loaded
// the result has notOpened and noWindowCode, and `error` says what and where.
WindowRun OpenWindow(const Options& options, const Script* script, content::GameHost& host);

// The module's one entry point, looked up by this name: RunWindow, its result written to `result`.
inline constexpr char kWindowEntryName[] = "sixer_run_window";
using WindowEntry = void(const Options* options, const Script* script, content::GameHost* host,
                         WindowRun* result);

}  // namespace app
