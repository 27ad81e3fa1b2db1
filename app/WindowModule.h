#pragma once
// Where the window's code comes from. The native game keeps it in a module of its own
// (sixer-window.so beside the binary), loaded only when a window is opened, so a headless run never
// maps SDL2, OpenGL and the libraries they bring. The tests, the benchmarks and the browser build
// link it in.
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
