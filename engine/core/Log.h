#pragma once
// The game's log. A line is exactly the text the game writes; sinks decide where it goes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    void Write(LogLevel level, std::string_view line) override { lines.push_back({level, std::string(line)}); }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    std::vector<Line> lines;
};

namespace Log {
// Sinks are shared: a sink stays registered until removed. With no sinks, lines go to standard error.
void AddSink(std::shared_ptr<LogSink> sink);
void RemoveSink(const std::shared_ptr<LogSink>& sink);
void ClearSinks();
std::shared_ptr<LogSink> StandardErrorSink();
// Appends to a file; nullptr (and a line on standard error) when it cannot be opened.
std::shared_ptr<LogSink> FileSink(const std::string& path);
// Drops info lines, keeps warnings and errors (the --quiet flag).
void SetMinimumLevel(LogLevel level);
void Write(LogLevel level, std::string_view line);
}  // namespace Log

// The names game code uses.
namespace Debug {
inline void Log(std::string_view line) { engine::Log::Write(LogLevel::Info, line); }
inline void LogWarning(std::string_view line) { engine::Log::Write(LogLevel::Warning, line); }
inline void LogError(std::string_view line) { engine::Log::Write(LogLevel::Error, line); }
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
