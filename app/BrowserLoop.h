#pragma once
// The game in a browser page: the window session stepped once per displayed frame from the
// browser's frame callback (emscripten_set_main_loop_arg), so main returns at once and the page
// stays responsive; a script's waits carry on across frames.
#include <memory>

#include "app/CommandLine.h"
#include "app/Script.h"
#include "content/GameHost.h"

namespace app {

// Starts the game in the page's canvas and returns; the browser runs the frames from then on.
// Returns an exit code only when the game could not start.
int StartInBrowser(const Options& options, Script script, std::unique_ptr<content::GameHost> host);

}  // namespace app
