#pragma once
// Automation scripts: one command per line, '#' starts a comment.
#include <istream>
#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
    enum class Kind { Wait, WaitFrames, WaitState, Tap, Click, Key, WaitMarker, Screenshot, Dump, Quit };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0.0;  // wait
    long frames = 0;       // wait-frames
    std::string text;      // state name, path, key name or file
    float lo = 0.0f, hi = 0.0f;
    double timeout = -1.0;  // < 0: the runner's default
};

struct Script {
    std::string source;  // file name for messages, "-" for standard input
    std::vector<ScriptCommand> commands;
};

// The key names `key NAME` takes: the keys the game and its tools react to.
inline constexpr const char* kScriptKeys[] = {"space", "escape", "return", "f", "f11"};

// False with `error` set to "FILE:LINE: what is wrong" on the first bad line.
bool ParseScript(std::istream& in, const std::string& source, Script& out, std::string& error);
const char* CommandName(ScriptCommand::Kind kind);

// False with `error` set to "FILE:LINE: ..." on the first wait-state whose name is not in `names`
// (a misspelt state would otherwise only time out). An empty list checks nothing.
bool CheckStateNames(const Script& script, const std::vector<std::string>& names, std::string& error);

}  // namespace app
