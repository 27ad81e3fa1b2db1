/*
 * Sends finished log lines to the registered sinks, all kept with the minimum level in one
 * process-wide state. Write drops lines below the minimum before it looks at the sinks, so
 * captures miss them too. Lines made of pieces are first joined in a LineBuffer borrowed from a
 * per-thread pool.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

bool CaptureSink::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts matching lines, not occurrences: a line holding the text twice counts once.
int CaptureSink::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const Line& l) { return l.text.find(text) != std::string::npos; }));
}

namespace {

class StderrSink : public LogSink {
  public:
    void Write(LogLevel, std::string_view line) override {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
};

// Owns the open file and closes it when the last shared reference to the sink goes.
class FileLogSink : public LogSink {
  public:
    explicit FileLogSink(std::FILE* f) : f_(f) {}
    ~FileLogSink() override { std::fclose(f_); }
    void Write(LogLevel, std::string_view line) override {
        std::fwrite(line.data(), 1, line.size(), f_);
        std::fputc('\n', f_);
        // Flushed per line, so the text has left the process's buffer even if the game crashes
        // next.
        std::fflush(f_);
    }

  private:
    std::FILE* f_;
};

struct LogState {
    std::vector<std::shared_ptr<LogSink>> sinks;
    LogLevel minimum = LogLevel::Info;
};

// Built on first use, so logging from another file's static initialiser finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

namespace Log {

void AddSink(std::shared_ptr<LogSink> sink) {
    if (sink) State().sinks.push_back(std::move(sink));
}

void RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& sinks = State().sinks;
    // Takes out every registration of this sink, including repeated ones.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void ClearSinks() {
    State().sinks.clear();
}

std::shared_ptr<LogSink> StandardErrorSink() {
    return std::make_shared<StderrSink>();
}

std::shared_ptr<LogSink> FileSink(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        std::fprintf(stderr, "log: cannot open %s for writing\n", path.c_str());
        return nullptr;
    }
    return std::make_shared<FileLogSink>(f);
}

void SetMinimumLevel(LogLevel level) {
    State().minimum = level;
}

bool Wanted(LogLevel level) {
    return level >= State().minimum;
}

namespace {
// Buffers for lines being put together, one per nesting depth, kept for the thread's life.
struct LineBuffers {
    std::vector<std::unique_ptr<std::string>> free;
};
thread_local LineBuffers t_lineBuffers;
}  // namespace

LineBuffer::LineBuffer() {
    auto& free = t_lineBuffers.free;
    if (free.empty()) {
        text_ = new std::string();
        text_->reserve(256);
    } else {
        // The buffer leaves the pool while in use, so a nested line cannot overwrite this one; the
        // destructor puts it back.
        text_ = free.back().release();
        free.pop_back();
    }
    // Clearing keeps the capacity, which is what makes reuse free of allocation.
    text_->clear();
}

LineBuffer::~LineBuffer() {
    t_lineBuffers.free.emplace_back(text_);
}

void Write(LogLevel level, std::string_view line) {
    LogState& state = State();
    if (level < state.minimum) return;
    if (state.sinks.empty()) {
        static StderrSink fallback;
        fallback.Write(level, line);
        return;
    }
    // A sink must not add or remove sinks from its own Write, as that would change the list during
    // this loop.
    for (const auto& sink : state.sinks) sink->Write(level, line);
}

}  // namespace Log

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) {
    saved_ = State().sinks;
    State().sinks = {sink_};
}

ScopedLogCapture::~ScopedLogCapture() {
    // Puts back the list as it was at construction, so sinks added meanwhile are dropped and
    // nested captures must end in reverse order.
    State().sinks = saved_;
}

}  // namespace engine
