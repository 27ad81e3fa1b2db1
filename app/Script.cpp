/*
 * Turns script text into commands and checks them before anything runs. ParseLine handles one line
 * and is shared by two routes: ParseScript collects a whole input into Script::commands, while
 * ScriptStream keeps the text in memory and parses it again in chunks after each Rewind.
 * OpenScript and CheckScriptLimits both read a stream to its end, the first for syntax and the
 * second for what this game can satisfy, and on success leave it rewound for the next reader.
 * Errors come back as false or null with a message, which for a bad line starts with the source
 * and line number.
 */
#include "app/Script.h"

#include "app/Decimal.h"
#include "app/OutputPaths.h"
#include "engine/core/Log.h"
#include "engine/persist/JsonText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace app {

namespace {

// Splits on any whitespace, so the carriage return of a Windows line ending vanishes. There is no
// quoting: a file name or UI path with a space in it becomes two words.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

bool Number(const std::string& text, double& out) {
    return ParseDecimal(text, out);
}

// A word of the script as it may be echoed in a message: cut short, control bytes escaped.
std::string Q(const std::string& text) {
    return "'" + engine::Printable(text) + "'";
}

std::string KnownKeys() {
    std::string list;
    for (const char* k : kScriptKeys) list += (list.empty() ? "" : ", ") + std::string(k);
    return list;
}

}  // namespace

const char* CommandName(ScriptCommand::Kind kind) {
    switch (kind) {
        case ScriptCommand::Kind::Wait:
            return "wait";
        case ScriptCommand::Kind::WaitFrames:
            return "wait-frames";
        case ScriptCommand::Kind::WaitState:
            return "wait-state";
        case ScriptCommand::Kind::Tap:
            return "tap";
        case ScriptCommand::Kind::Click:
            return "click";
        case ScriptCommand::Kind::Key:
            return "key";
        case ScriptCommand::Kind::WaitMarker:
            return "wait-marker";
        case ScriptCommand::Kind::Screenshot:
            return "screenshot";
        case ScriptCommand::Kind::Dump:
            return "dump";
        case ScriptCommand::Kind::ReloadDesign:
            return "reload-design";
        case ScriptCommand::Kind::Quit:
            return "quit";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new Kind lacks a name.
    return "?";
}

namespace {

// One line without its end: false at the end of the input. A line longer than kMaxScriptLine stops
// there with `tooLong` set (a file of one endless line must not fill the memory).
bool ReadLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    // Bytes are taken straight from the buffer, so reaching the end does not set the stream's eof
    // flag; the return value is what tells the caller.
    std::streambuf* buf = in.rdbuf();
    if (!buf) return false;
    bool any = false;
    for (int c; (c = buf->sbumpc()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') return true;
        // The newline is tested first, so a line of exactly kMaxScriptLine bytes still passes. One
        // byte more sets tooLong and leaves the rest of the line unread, so a caller must stop
        // there or it would take the remainder for a new line.
        if (line.size() >= kMaxScriptLine) {
            tooLong = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
    // A last line without a newline still counts: "tap\nquit" gives "tap", then "quit", then
    // false. After a final newline there is no extra empty line.
    return any;
}

// One line of a script: false with `error` on a bad line; `found` is false for a blank or comment.
bool ParseLine(const std::string& raw, int lineNo, const std::string& source, ScriptCommand& c, bool& found,
               std::string& error) {
    found = false;
    {
        // A text editor's byte-order mark before the first line is not part of it.
        const size_t from = lineNo == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
        // A '#' starts a comment even inside a word, so no argument can contain one. The position
        // found counts from the start of raw, hence the subtraction below: a mark followed by
        // "tap#x" has '#' at 6, and 6 - 3 keeps the three letters of "tap".
        const size_t hash = raw.find('#', from);
        const std::string line =
            raw.substr(from, hash == std::string::npos ? std::string::npos : hash - from);
        const auto w = Words(line);
        if (w.empty()) return true;
        const std::string where = engine::Escaped(source) + ":" + std::to_string(lineNo) + ": ";
        auto fail = [&](const std::string& what) {
            error = where + what;
            return false;
        };
        // Counts the words after the command. The subtraction cannot wrap, because an empty line
        // has already returned.
        auto args = [&](size_t lo, size_t hi, const char* form) {
            if (w.size() - 1 < lo || w.size() - 1 > hi) {
                error = where + Q(w[0]) + " takes " + form;
                return false;
            }
            return true;
        };
        // Callers reuse one ScriptCommand and move from it, so it is reset here; otherwise a text
        // or timeout from an earlier line could carry over.
        c = ScriptCommand();
        c.line = lineNo;
        double v = 0.0;
        const std::string& cmd = w[0];
        if (cmd == "wait") {
            if (!args(1, 1, "a number of seconds")) return false;
            if (!Number(w[1], v) || v < 0) return fail("'wait' takes a number of seconds, not " + Q(w[1]));
            c.kind = ScriptCommand::Kind::Wait;
            c.seconds = v;
        } else if (cmd == "wait-frames") {
            if (!args(1, 1, "a number of frames")) return false;
            // 2.5 is refused because its floor is 2. The upper limit keeps the cast below in range
            // even where long has 32 bits.
            if (!Number(w[1], v) || v < 0 || v != std::floor(v) || v > 1e9)
                return fail("'wait-frames' takes a whole number of frames, not " + Q(w[1]));
            c.kind = ScriptCommand::Kind::WaitFrames;
            c.frames = static_cast<long>(v);
        } else if (cmd == "wait-state") {
            if (!args(1, 2, "a state name and an optional timeout")) return false;
            c.kind = ScriptCommand::Kind::WaitState;
            c.text = w[1];
            if (w.size() == 3) {
                if (!Number(w[2], v) || v <= 0)
                    return fail("timeout must be a positive number, not " + Q(w[2]));
                c.timeout = v;
            }
        } else if (cmd == "wait-marker") {
            if (!args(2, 3, "LO HI and an optional timeout")) return false;
            double lo = 0, hi = 0;
            if (!Number(w[1], lo) || !Number(w[2], hi))
                return fail("'wait-marker' takes two angles in degrees");
            // Compared before narrowing to float. Equal values are allowed and ask for a single
            // angle.
            if (lo > hi) return fail("'wait-marker' needs LO <= HI");
            c.kind = ScriptCommand::Kind::WaitMarker;
            c.lo = static_cast<float>(lo);
            c.hi = static_cast<float>(hi);
            if (w.size() == 4) {
                if (!Number(w[3], v) || v <= 0)
                    return fail("timeout must be a positive number, not " + Q(w[3]));
                c.timeout = v;
            }
        } else if (cmd == "tap" || cmd == "quit") {
            if (!args(0, 0, "nothing")) return false;
            c.kind = cmd == "tap" ? ScriptCommand::Kind::Tap : ScriptCommand::Kind::Quit;
        } else if (cmd == "reload-design") {
            if (!args(0, 1, "nothing, or a design file")) return false;
            c.kind = ScriptCommand::Kind::ReloadDesign;
            // With no file named, text stays as the reset left it.
            if (w.size() == 2) c.text = w[1];
        } else if (cmd == "click" || cmd == "key" || cmd == "screenshot" || cmd == "dump") {
            if (!args(1, 1, cmd == "click" ? "a UI path" : (cmd == "key" ? "a key name" : "a file name")))
                return false;
            c.kind = cmd == "click"  ? ScriptCommand::Kind::Click
                     : cmd == "key"  ? ScriptCommand::Kind::Key
                     : cmd == "dump" ? ScriptCommand::Kind::Dump
                                     : ScriptCommand::Kind::Screenshot;
            c.text = w[1];
            // Key names are a fixed list, so they are checked while parsing. State names depend on
            // the game and wait for CheckCommands.
            if (c.kind == ScriptCommand::Kind::Key &&
                std::find(std::begin(kScriptKeys), std::end(kScriptKeys), c.text) == std::end(kScriptKeys))
                return fail("unknown key " + Q(c.text) + " (the keys are " + KnownKeys() + ")");
        } else {
            return fail("unknown command " + Q(cmd));
        }
        // Set only once the whole line has passed, so a failed line never looks like a command.
        found = true;
    }
    return true;
}

// Always false, so that callers can return its result directly.
bool LineTooLong(const std::string& source, int lineNo, std::string& error) {
    error = engine::Escaped(source) + ":" + std::to_string(lineNo) + ": the line is longer than " +
            std::to_string(kMaxScriptLine) + " bytes";
    return false;
}

}  // namespace

// Commands go into out as they are parsed, so after a failure it still holds those from before the
// bad line. Use out only when this returns true.
bool ParseScript(std::istream& in, const std::string& source, Script& out, std::string& error) {
    out.source = source;
    out.commands.clear();
    out.stream.reset();
    std::string raw;
    ScriptCommand c;
    bool found = false;
    bool tooLong = false;
    for (int lineNo = 1; ReadLine(in, raw, tooLong); ++lineNo) {
        if (tooLong) return LineTooLong(source, lineNo, error);
        if (!ParseLine(raw, lineNo, source, c, found, error)) return false;
        if (found) out.commands.push_back(std::move(c));
    }
    return true;
}

std::shared_ptr<ScriptStream> ScriptStream::Open(const std::string& path, std::string& error) {
    // Read once, whatever it is: the check before the run and the run see the same lines, so a line
    // added to the file while the game runs is never run unchecked.
    std::ifstream file;
    if (path != "-") {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            error = engine::Escaped(path) + ": is a directory, not a script";
            return nullptr;
        }
        // Only a regular file has a size worth asking for up front. Pipes and standard input are
        // held to the same limit by the read loop below.
        if (std::filesystem::is_regular_file(path, ec)) {
            const auto size = std::filesystem::file_size(path, ec);
            if (!ec && size > kMaxScriptText) {
                error = engine::Escaped(path) + ": " + std::to_string(size) + " bytes, more than " +
                        std::to_string(kMaxScriptText >> 20) + " MiB of script";
                return nullptr;
            }
        }
        file.open(path, std::ios::binary);
        if (!file) {
            error = engine::Escaped(path) + ": cannot open the script: " + std::strerror(errno);
            return nullptr;
        }
    }
    std::istream& in = path == "-" ? std::cin : file;
    std::string text;
    char buffer[65536];
    // The last read usually comes up short and fails, yet gcount still tells how many bytes
    // arrived. A file of 70000 bytes comes in as 65536 and then 4464, and the next read gets 0 and
    // ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        // Checked after every block, so the text passes the limit by at most one buffer before
        // reading stops. This also catches a file that grew after its size was taken.
        if (text.size() > kMaxScriptText) {
            error = engine::Escaped(path) + ": more than " + std::to_string(kMaxScriptText >> 20) +
                    " MiB of script";
            return nullptr;
        }
    }
    if (in.bad()) {
        error = engine::Escaped(path) + ": cannot read the script";
        return nullptr;
    }
    return FromText(std::move(text), path);
}

// The new stream has no reader yet: until Rewind is called, Next succeeds with no commands, which
// looks like an empty script.
std::shared_ptr<ScriptStream> ScriptStream::FromText(std::string text, std::string source) {
    auto s = std::shared_ptr<ScriptStream>(new ScriptStream());
    s->source_ = std::move(source);
    s->text_ = std::move(text);
    return s;
}

bool ScriptStream::Rewind(std::string&) {
    lineNo_ = 0;
    in_ = std::make_unique<std::istringstream>(text_);
    return true;
}

// Gives up to max commands, and an empty out with true means the end. Blank and comment lines do
// not count towards max, so a long run of comments is read through and never mistaken for the end.
// max must be above 0 for that to hold.
bool ScriptStream::Next(std::vector<ScriptCommand>& out, size_t max, std::string& error) {
    out.clear();
    if (!in_) return true;
    std::string raw;
    ScriptCommand c;
    bool found = false;
    bool tooLong = false;
    // The size is tested before ReadLine, so a full chunk does not consume a line that would then
    // be lost.
    while (out.size() < max && ReadLine(*in_, raw, tooLong)) {
        if (tooLong) return LineTooLong(source_, ++lineNo_, error);
        if (!ParseLine(raw, ++lineNo_, source_, c, found, error)) return false;
        if (found) out.push_back(std::move(c));
    }
    if (in_->bad()) {
        error = engine::Escaped(source_) + ": cannot read the script";
        return false;
    }
    return true;
}

// The stream must not be null, so a failed ScriptStream::Open has to be handled before this call.
bool OpenScript(std::shared_ptr<ScriptStream> stream, Script& out, std::string& error) {
    out.source = stream->source();
    out.commands.clear();
    out.stream.reset();
    // Every line is checked before the run, a chunk at a time.
    std::vector<ScriptCommand> chunk;
    if (!stream->Rewind(error)) return false;
    do {
        if (!stream->Next(chunk, kScriptChunk, error)) return false;
    } while (!chunk.empty());
    // The check has used the stream up; without this second rewind the run would find no commands.
    if (!stream->Rewind(error)) return false;
    out.stream = std::move(stream);
    return true;
}

namespace {

std::string Degrees(float angle) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(angle));
    return buf;
}

bool CheckCommands(const std::string& source, const std::vector<ScriptCommand>& commands,
                   const ScriptLimits& limits, std::string& error) {
    for (const ScriptCommand& c : commands) {
        const std::string where = engine::Escaped(source) + ":" + std::to_string(c.line) + ": ";
        // Refused only when the two ranges do not meet at all. With a sweep from -45 to 45, "50
        // 60" fails because 50 is above 45, while "40 60" passes since the marker crosses part of
        // it.
        if (c.kind == ScriptCommand::Kind::WaitMarker && limits.marker &&
            (c.hi < limits.marker->first || c.lo > limits.marker->second)) {
            error = where + "the marker sweeps from " + Degrees(limits.marker->first) + " to " +
                    Degrees(limits.marker->second) + " degrees, so it never reaches " + Degrees(c.lo) +
                    " to " + Degrees(c.hi);
            return false;
        }
        if (c.kind == ScriptCommand::Kind::Dump || c.kind == ScriptCommand::Kind::Screenshot) {
            // OutputClash returns the reason as text, and an empty string means the file may be
            // written. The script's own path is passed along with the data directory.
            if (const std::string clash = OutputClash(c.text, limits.dataDir, source); !clash.empty()) {
                error = where + CommandName(c.kind) + ": " + clash;
                return false;
            }
        }
        // An empty list of states turns the name check off. This comes last in the loop because
        // continue skips whatever follows.
        if (c.kind != ScriptCommand::Kind::WaitState || limits.states.empty()) continue;
        if (std::find(limits.states.begin(), limits.states.end(), c.text) != limits.states.end()) continue;
        std::string known;
        for (const std::string& n : limits.states) known += (known.empty() ? "" : ", ") + n;
        error = where + "unknown state " + Q(c.text) + " (the states are " + known + ")";
        return false;
    }
    return true;
}

}  // namespace

// The script is const, but its stream is shared and does move. Success leaves it at the start; a
// failure leaves it partly read, so it needs a Rewind before any further use.
bool CheckScriptLimits(const Script& script, const ScriptLimits& limits, std::string& error) {
    if (!CheckCommands(script.source, script.commands, limits, error)) return false;
    if (!script.stream) return true;
    std::vector<ScriptCommand> chunk;
    if (!script.stream->Rewind(error)) return false;
    do {
        if (!script.stream->Next(chunk, kScriptChunk, error)) return false;
        if (!CheckCommands(script.source, chunk, limits, error)) return false;
    } while (!chunk.empty());
    return script.stream->Rewind(error);
}

}  // namespace app
