#pragma once
// The game's log. A line is exactly the text the game writes; sinks decide where it goes.
//
//   Debug::Log("Bounce Angle is :- ", angle);   // pieces, joined in a buffer kept between lines
//
// A line given in pieces is put together in a buffer the log keeps, so once that buffer has grown
// to the longest line, logging asks the heap for nothing. Numbers read as std::to_chars writes them
// (integers in decimal, floats the shortest text that reads back as the same value). A piece of
// another type is appended by an `AppendTo(std::string&, const T&)` found next to the type.
#include <charconv>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/FloatText.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Keeps every line in memory, for tests.
class CaptureSink : public LogSink {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view line) override {
        lines.push_back({level, std::string(line)});
    }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    std::vector<Line> lines;
};

// A path or other outside text as a log line may hold it: control bytes (a newline would split the
// line) and backslashes written as \xNN, the rest as it is.
std::string Escaped(std::string_view text);

namespace Log {
// Sinks are shared: a sink stays registered until removed. With no sinks, lines go to standard error.
void AddSink(std::shared_ptr<LogSink> sink);
void RemoveSink(const std::shared_ptr<LogSink>& sink);
void ClearSinks();
std::shared_ptr<LogSink> StandardErrorSink();
// Appends to a file; nullptr (and a line on standard error) when it cannot be opened. A line that
// cannot be written (a full disk, /dev/full) is said once on standard error, and FileSinkFailed()
// becomes true.
std::shared_ptr<LogSink> FileSink(const std::string& path);
bool FileSinkFailed();
// Drops info lines, keeps warnings and errors (the --quiet flag).
void SetMinimumLevel(LogLevel level);
void Write(LogLevel level, std::string_view line);
// Whether a line of this level goes anywhere.
bool Wanted(LogLevel level);

// The pieces a line is made of.
inline void Append(std::string& out, std::string_view text) {
    out.append(text);
}
inline void Append(std::string& out, const char* text) {
    out.append(text);
}
inline void Append(std::string& out, const std::string& text) {
    out.append(text);
}
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) void Append(std::string& out, T value) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}
inline void Append(std::string& out, float value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
#else
    out.append(ShortestFloatText(value));
#endif
}
void Append(std::string& out, double value) = delete;  // the log writes floats; say which
template <class T>
requires requires(std::string& out, const T& v) {
    AppendTo(out, v);
}
void Append(std::string& out, const T& value) {
    AppendTo(out, value);
}

// A buffer kept per thread for putting lines together; a line made while another is being made
// (a piece that logs) gets a buffer of its own.
class LineBuffer {
  public:
    LineBuffer();
    ~LineBuffer();
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;
    std::string& text() { return *text_; }

  private:
    std::string* text_;
};

template <class... Pieces>
void WritePieces(LogLevel level, const Pieces&... pieces) {
    if (!Wanted(level)) return;
    LineBuffer line;
    (Append(line.text(), pieces), ...);
    Write(level, line.text());
}
}  // namespace Log

// The names game code uses.
namespace Debug {
inline void Log(std::string_view line) {
    engine::Log::Write(LogLevel::Info, line);
}
inline void LogWarning(std::string_view line) {
    engine::Log::Write(LogLevel::Warning, line);
}
inline void LogError(std::string_view line) {
    engine::Log::Write(LogLevel::Error, line);
}
template <class... Pieces>
requires(sizeof...(Pieces) > 1) void Log(const Pieces&... pieces) {
    engine::Log::WritePieces(LogLevel::Info, pieces...);
}
template <class... Pieces>
requires(sizeof...(Pieces) > 1) void LogWarning(const Pieces&... pieces) {
    engine::Log::WritePieces(LogLevel::Warning, pieces...);
}
template <class... Pieces>
requires(sizeof...(Pieces) > 1) void LogError(const Pieces&... pieces) {
    engine::Log::WritePieces(LogLevel::Error, pieces...);
}
}  // namespace Debug

// Scoped capture for tests: lines written while it lives are kept in `lines` and not shown.
class ScopedLogCapture {
  public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    const CaptureSink& sink() const { return *sink_; }
    bool Contains(std::string_view text) const { return sink_->Contains(text); }
    int Count(std::string_view text) const { return sink_->Count(text); }

  private:
    std::shared_ptr<CaptureSink> sink_;
    std::vector<std::shared_ptr<LogSink>> saved_;
};

}  // namespace engine
