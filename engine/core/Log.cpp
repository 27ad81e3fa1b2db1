/*
 * Routes log lines to a shared list of sinks and lends out the buffers that lines are put together
 * in. Write drops a line below the minimum level, then hands it to the sinks in the order they
 * were added, or to standard error when there are none. The sink list and the minimum level are
 * one state for the process, while the line buffers belong to each thread. A scoped capture swaps
 * the sink list and puts it back afterwards.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

// Counts lines, not occurrences: a line holding the text twice adds one, and an empty text matches
// every line.
int CaptureSink::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const Line& l) { return l.text.find(text) != std::string::npos; }));
}

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // As unsigned, bytes from 0x80 up stay above 0x20, so UTF-8 text passes through unchanged.
        const auto c = static_cast<unsigned char>(ch);
        // The backslash is escaped too, so a real newline (\x0a) differs from those four
        // characters typed in a path (\x5cx0a).
        if (c < 0x20 || c == 0x7f || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out;
}

namespace {

class StderrSink : public LogSink {
  public:
    void Write(LogLevel, std::string_view line) override {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
};

bool g_fileSinkFailed = false;

class FileLogSink : public LogSink {
  public:
    FileLogSink(std::FILE* f, std::string path) : f_(f), path_(std::move(path)) {}
    ~FileLogSink() override { std::fclose(f_); }
    void Write(LogLevel, std::string_view line) override {
        // Flushing each line makes a full disk show up at the line that hit it, not at some later
        // one.
        const bool ok = std::fwrite(line.data(), 1, line.size(), f_) == line.size() &&
                        std::fputc('\n', f_) != EOF && std::fflush(f_) == 0;
        // After the first failure lines are still tried, but this sink reports no more.
        if (ok || failed_) return;
        failed_ = g_fileSinkFailed = true;
        std::clearerr(f_);
        std::fprintf(stderr, "log: cannot write %s: %s; the log of this run is incomplete\n",
                     Escaped(path_).c_str(), std::strerror(errno));
    }

  private:
    std::FILE* f_;
    std::string path_;
    bool failed_ = false;
};

struct LogState {
    std::vector<std::shared_ptr<LogSink>> sinks;
    LogLevel minimum = LogLevel::Info;
};

LogState& State() {
    // Built on first use, so code logging during static initialisation finds it ready.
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
        std::fprintf(stderr, "log: cannot open %s for writing: %s\n", Escaped(path).c_str(),
                     std::strerror(errno));
        return nullptr;
    }
    return std::make_shared<FileLogSink>(f, path);
}

bool FileSinkFailed() {
    return g_fileSinkFailed;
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
        // Taking the buffer out of the list is what gives a nested line a different one; the
        // destructor puts it back.
        text_ = free.back().release();
        free.pop_back();
    }
    // Clearing drops the old text but keeps the capacity.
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
    for (const auto& sink : state.sinks) sink->Write(level, line);
}

}  // namespace Log

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) {
    // Only the sinks are swapped: the minimum level still filters captured lines, and sinks added
    // during the capture are gone once the saved list returns.
    saved_ = State().sinks;
    State().sinks = {sink_};
}

ScopedLogCapture::~ScopedLogCapture() {
    State().sinks = saved_;
}

}  // namespace engine
