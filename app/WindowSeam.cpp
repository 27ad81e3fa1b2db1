// The window's side of the seam: where the window's code is linked in (tests, benchmarks, the
// browser build) OpenWindow runs it straight away; in the native game's module the entry point below
// is what the game calls, with the engine, the game and the app that the game's binary exports.
#include "app/WindowSeam.h"

#include <string_view>

namespace app {

WindowRun OpenWindow(const Options& options, const Script* script, content::GameHost& host) {
    return RunWindow(options, script, host);
}

}  // namespace app

extern "C" __attribute__((visibility("default"))) void sixer_run_window(const app::Options* options,
                                                                        const app::Script* script,
                                                                        content::GameHost* host,
                                                                        app::WindowRun* result) {
    *result = app::RunWindow(*options, script, *host);
}

// The name and the type the game looks up, checked against the definition.
static_assert(std::string_view(app::kWindowEntryName) == "sixer_run_window");
[[maybe_unused]] static constexpr app::WindowEntry* kEntry = &sixer_run_window;
