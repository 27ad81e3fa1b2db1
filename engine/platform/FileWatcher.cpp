/*
 * Turns raw signs of change into one settled report. Changed asks Touched, which either drains the
 * inotify queue or compares the file's time and size with the last snapshot, and each touch
 * restarts the quiet period. The caller has to keep calling Changed, since nothing runs between
 * calls.
 */
#include "engine/platform/FileWatcher.h"

#include <cstring>
#include <system_error>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#include <unistd.h>
#define SIXER_INOTIFY 1
#endif

namespace engine {

namespace {
constexpr double kLookInterval = 0.5;
}

FileWatcher::FileWatcher(std::string path, double settleSeconds, How how)
    : path_(std::move(path)), settle_(settleSeconds) {
    const std::filesystem::path p(path_);
    name_ = p.filename().string();
    // The baseline for polling: only differences from the file as it is now count.
    Snapshot(time_, size_);
#ifdef SIXER_INOTIFY
    if (how == How::Best) fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) {
        // A bare file name has no parent path, so the current directory is watched.
        const std::string dir = p.has_parent_path() ? p.parent_path().string() : std::string(".");
        if (inotify_add_watch(fd_, dir.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_MODIFY) < 0) {
            ::close(fd_);
            fd_ = -1;  // asked every half second instead
        }
    }
#else
    (void)how;
#endif
}

FileWatcher::~FileWatcher() {
#ifdef SIXER_INOTIFY
    if (fd_ >= 0) ::close(fd_);
#endif
}

void FileWatcher::Snapshot(std::filesystem::file_time_type& time, std::uintmax_t& size) const {
    std::error_code ec;
    time = std::filesystem::last_write_time(path_, ec);
    // A missing file reads as zero time and size, so when polling, its disappearance or return
    // counts as a change.
    if (ec) time = {};
    size = std::filesystem::file_size(path_, ec);
    if (ec) size = 0;
}

bool FileWatcher::Touched(double now) {
#ifdef SIXER_INOTIFY
    if (fd_ >= 0) {
        bool touched = false;
        alignas(inotify_event) char buffer[4096];
        // Reads until the queue is empty, so a burst of events gives one touch.
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                inotify_event event;
                std::memcpy(&event, buffer + at, sizeof event);
                const char* name = buffer + at + sizeof(inotify_event);
                if (event.len > 0 && name_ == name) touched = true;
                // Records vary in length: len counts the name with its padding, and is 0 without
                // one.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            }
        }
        return touched;
    }
#endif
    if (now < nextLook_) return false;
    nextLook_ = now + kLookInterval;
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    Snapshot(time, size);
    if (time == time_ && size == size_) return false;
    time_ = time;
    size_ = size;
    return true;
}

bool FileWatcher::Changed(double now) {
    // With a settle time of 0.15, touches at 10.0 and 10.1 move the due time to 10.25: a call at
    // 10.2 returns false, one at 10.3 true.
    if (Touched(now)) dueAt_ = now + settle_;
    if (dueAt_ < 0.0 || now < dueAt_) return false;
    dueAt_ = -1.0;
    return true;
}

}  // namespace engine
