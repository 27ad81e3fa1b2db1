#include "engine/analytics/FileAnalyticsClient.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/persist/AtomicFile.h"
#include "engine/platform/Application.h"
#include "engine/platform/Threads.h"

namespace engine {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "start";
}

FileAnalyticsClient::FileAnalyticsClient(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    std::string error;
    if (!Open(error)) {
        Debug::LogWarning("Analytics events cannot be stored: " + error);
        return;
    }
    if (size_ > kMaxAnalyticsBytes) {
        if (const std::string why = Trim(); !why.empty()) {
            Debug::LogWarning("Analytics events cannot be stored: " + Escaped(path_) + ": " + why);
            if (!file_) return;
        }
    }
    // A kill in the middle of a line leaves it torn: the next event starts on a line of its own.
    if (std::fseek(file_, -1, SEEK_END) == 0 && std::fgetc(file_) != '\n') startWithNewline_ = true;
    std::fseek(file_, 0, SEEK_END);
    if (kHasThreads)
        writer_ = std::thread([this] { Run(); });
    else
        inline_ = true;
}

FileAnalyticsClient::~FileAnalyticsClient() {
    if (writer_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        writer_.join();
    }
    if (file_) std::fclose(file_);
}

std::string FileAnalyticsClient::EventLine(const ProgressionEvent& event) {
    nlohmann::json j;
    j["event"] = "progression";
    j["status"] = ProgressionStatusName(event.status);
    j["progression01"] = event.progression01;
    if (!event.progression02.empty()) j["progression02"] = event.progression02;
    j["time"] = event.gameTime;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void FileAnalyticsClient::Initialize(double gameTime) {
    if (initialized_) return;
    initialized_ = true;
    nlohmann::json j;
    j["event"] = "initialize";
    j["time"] = gameTime;
    Push(j.dump());
}

void FileAnalyticsClient::Send(const ProgressionEvent& event) {
    Push(EventLine(event));
}

void FileAnalyticsClient::Push(std::string line) {
    line.push_back('\n');
    if (inline_) {
        Written(Write(line));
        ReportFailure();
        return;
    }
    if (!writer_.joinable()) return;
    ReportFailure();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(line));
    }
    wake_.notify_one();
}

void FileAnalyticsClient::Flush() {
    if (!writer_.joinable()) return;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        drained_.wait(lock, [this] { return queue_.empty() && !writing_; });
    }
    ReportFailure();
}

// On the main thread, so the log's order does not depend on the writer's.
void FileAnalyticsClient::ReportFailure() {
    std::string failure;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (failure_.empty() || failureReported_) return;
        failureReported_ = true;
        failure = failure_;
    }
    Debug::LogWarning("Analytics events cannot be stored: " + Escaped(path_) + ": " + failure);
}

std::vector<std::string> FileAnalyticsClient::ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::FILE* in = std::fopen(path.c_str(), "re");
    if (!in) return lines;
    std::string line;
    for (int c; (c = std::fgetc(in)) != EOF;) {
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
            continue;
        }
        if (!line.empty() && nlohmann::json::accept(line)) lines.push_back(line);
        line.clear();
    }
    std::fclose(in);
    return lines;  // a last line without its newline was cut by a kill
}

bool FileAnalyticsClient::Open(std::string& error) {
    const int fd = OpenForAppending(path_, error);
    if (fd < 0) return false;
    file_ = ::fdopen(fd, "a+");
    if (!file_) {
        error = Escaped(path_) + ": cannot be opened for appending: " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    struct stat st {};
    size_ = ::fstat(fd, &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
    return true;
}

// The newest whole lines, about kKeptAnalyticsBytes of them, replace the file (atomically: a kill
// keeps the old file or the new one). What went wrong, or empty.
std::string FileAnalyticsClient::Trim() {
    std::fflush(file_);
    const size_t keep = std::min(size_, kKeptAnalyticsBytes);
    std::string tail(keep, '\0');
    const auto from = static_cast<off_t>(size_ - keep);
    const ssize_t n = ::pread(::fileno(file_), tail.data(), keep, from);
    if (n != static_cast<ssize_t>(keep)) return "cannot read it to trim it";
    // Start at a whole line: after the first newline of the window, unless the window starts one.
    char before = '\n';
    if (from > 0 && ::pread(::fileno(file_), &before, 1, from - 1) != 1) return "cannot read it to trim it";
    if (before != '\n') {
        const size_t newline = tail.find('\n');
        tail.erase(0, newline == std::string::npos ? tail.size() : newline + 1);
    }
    std::string error;
    if (!WriteFileAtomically(path_, tail, error)) return error;
    std::fclose(file_);
    file_ = nullptr;
    if (!Open(error)) return error;
    return {};
}

// The line to the file; what went wrong, or empty.
std::string FileAnalyticsClient::Write(std::string line) {
    if (!file_) return "the file could not be opened again after it was trimmed";
    if (startWithNewline_) line.insert(line.begin(), '\n');
    const bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fflush(file_) == 0;
    if (!ok) return std::strerror(errno);
    size_ += line.size();
    Application::PersistentDataWritten();
    if (size_ > kMaxAnalyticsBytes) return Trim();
    return {};
}

// After a write (under the lock when there is a writer thread).
void FileAnalyticsClient::Written(const std::string& why) {
    if (why.empty()) {
        startWithNewline_ = false;
        failure_.clear();
        failureReported_ = false;
    } else {
        // The stream may hold part of the line: what follows starts afresh.
        if (file_) std::clearerr(file_);
        startWithNewline_ = true;
        failure_ = why;
    }
}

void FileAnalyticsClient::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        while (!queue_.empty()) {
            std::string line = std::move(queue_.front());
            queue_.pop_front();
            writing_ = true;
            lock.unlock();
            const std::string why = Write(line);
            lock.lock();
            writing_ = false;
            Written(why);
        }
        // Stored on the disk, not only handed to the system, before anyone waiting goes on.
        lock.unlock();
        if (file_) ::fsync(::fileno(file_));
        lock.lock();
        drained_.notify_all();
        if (stop_) return;
    }
}

}  // namespace engine
