// The entry point of the window module: the engine, the game and the app it calls are the loading
// game's own, exported by its binary.
#include "app/WindowModule.h"

#include <string_view>

extern "C" __attribute__((visibility("default"))) void sixer_run_window(const app::Options* options,
                                                                        const app::Script* script,
                                                                        content::GameHost* host,
                                                                        app::WindowRun* result) {
    *result = app::RunWindow(*options, script, *host);
}

// The name and the type the game looks up, checked against the definition.
static_assert(std::string_view(app::kWindowEntryName) == "sixer_run_window");
[[maybe_unused]] static constexpr app::WindowEntry* kEntry = &sixer_run_window;
