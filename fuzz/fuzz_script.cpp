// The automation script and the command line: any text parses or is refused with a message,
// never a crash. The input is a script; split at its line ends it is also a command line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    app::Script script;
    std::string error;
    if (!app::ParseScript(in, "fuzz.txt", script, error) && error.rfind("fuzz.txt:", 0) != 0) std::abort();
    if (!script.commands.empty() || error.empty()) {
        std::string stateError;
        app::CheckScriptLimits(script, {{"START", "METERTAP"}, std::pair(-75.0f, 75.0f)}, stateError);
    }

    std::vector<std::string> args;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) args.push_back(line);
    const app::ParseResult r = app::ParseCommandLine(args);
    if (r.error.size() > 400) std::abort();  // what is echoed is cut short
    return 0;
}
