// The window's code linked into the program (tests, benchmarks, the browser build).
#include "app/WindowModule.h"

namespace app {

WindowRun OpenWindow(const Options& options, const Script* script, content::GameHost& host) {
    return RunWindow(options, script, host);
}

}  // namespace app
