#pragma once
#include <string>
#include <vector>

namespace app {

// The whole program: parses the command line and runs the game headless or in the window.
// Returns the process exit code.
int RunApp(const std::vector<std::string>& args);

}  // namespace app
