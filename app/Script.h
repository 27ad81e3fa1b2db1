#pragma once
// Automation scripts: one command per line, '#' starts a comment.
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct ScriptCommand {
    enum class Kind {
        Wait,
        WaitFrames,
        WaitState,
        Tap,
        Click,
        Key,
        WaitMarker,
        Screenshot,
        Dump,
        ReloadDesign,
        Quit
    };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0.0;  // wait
    long frames = 0;       // wait-frames
    std::string text;      // state name, path, key name or file (reload-design: empty for the file in use)
    float lo = 0.0f, hi = 0.0f;
    double timeout = -1.0;  // < 0: the runner's default
};

// Where a script's lines come from. Its text is read once, when it is opened (a file, standard input
// as "-", a pipe, `<(...)`, a device alike), up to kMaxScriptText; its commands are never all held at
// once: every pass (the check before the run, the state names, the run) parses it again from the first
// line.
class ScriptStream {
  public:
    static std::shared_ptr<ScriptStream> Open(const std::string& path, std::string& error);
    static std::shared_ptr<ScriptStream> FromText(std::string text, std::string source);
    // Starts a pass at the first line.
    bool Rewind(std::string& error);
    // Up to `max` more commands into `out` (replacing what it held; empty at the end). False with
    // `error` ("FILE:LINE: ...") on a bad line.
    bool Next(std::vector<ScriptCommand>& out, size_t max, std::string& error);
    const std::string& source() const { return source_; }

  private:
    ScriptStream() = default;
    std::string source_;
    std::string text_;
    std::unique_ptr<std::istream> in_;
    int lineNo_ = 0;
};

// How many commands a stream hands over at a time.
inline constexpr size_t kScriptChunk = 256;
// The longest line a script may have, in bytes.
inline constexpr size_t kMaxScriptLine = 4096;
// The most a script may hold, in bytes.
inline constexpr size_t kMaxScriptText = 64u << 20;

struct Script {
    std::string source;                   // file name for messages, "-" for standard input
    std::vector<ScriptCommand> commands;  // the commands, when the script is not streamed
    // A streamed script: its commands come from here, after `commands`.
    std::shared_ptr<ScriptStream> stream;
};

// The key names `key NAME` takes: the keys the game and its tools react to.
inline constexpr const char* kScriptKeys[] = {"space", "escape", "return", "f", "f9", "f11"};

// False with `error` set to "FILE:LINE: what is wrong" on the first bad line.
bool ParseScript(std::istream& in, const std::string& source, Script& out, std::string& error);
// A streamed script (scripts from files and standard input): every line is checked now, and the
// commands are read as the run reaches them. False with `error` on the first bad line.
bool OpenScript(std::shared_ptr<ScriptStream> stream, Script& out, std::string& error);
const char* CommandName(ScriptCommand::Kind kind);

// What a script is checked against before it runs, as the game answers it (see GameHost).
struct ScriptLimits {
    std::vector<std::string> states;                // the names wait-state takes; empty: not checked
    std::optional<std::pair<float, float>> marker;  // the angles the meter's marker sweeps
    std::string dataDir;  // dumps and screenshots may not go in here (OutputPaths.h); empty: anywhere
};

// False with `error` set to "FILE:LINE: ..." on the first line the game can never satisfy: a
// wait-state whose name is not a state, a wait-marker outside the marker's sweep (a misspelt state
// or an angle the marker never reaches would otherwise only time out), a dump or screenshot over
// the script or into the data directory.
bool CheckScriptLimits(const Script& script, const ScriptLimits& limits, std::string& error);

}  // namespace app
