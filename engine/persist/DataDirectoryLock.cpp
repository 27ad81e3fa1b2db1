/*
 * Keeps a second process out of a data directory by holding an flock on a file inside it. The open
 * descriptor is the lock, kept in one process-wide state, so a process holds at most one directory
 * at a time. Acquire takes the new lock, records its pid for others to report, lets go of the
 * previous directory and only then clears leftover temporary files.
 */
#include "engine/persist/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/persist/AtomicFile.h"

namespace engine::DataDirectoryLock {

namespace {

// An fd of -1 means that no directory is held.
struct Held {
    int fd = -1;
    std::string dir;
};

Held& State() {
    static Held held;
    return held;
}

// Strips the trailing newline, so "4321\n" gives "4321"; an empty, unreadable or non-numeric file
// gives "unknown".
std::string Holder(int fd) {
    char buffer[32] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    std::string pid(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos ? "unknown" : pid;
}

// Call only with the lock held, or it could delete a file another process is still writing. Errors
// are not reported, and subfolders are not searched.
void RemoveLeftoverTemporaryFiles(const std::string& dir) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsTemporaryFile(it->path().filename().string())) std::filesystem::remove(it->path(), ec);
    }
}

}  // namespace

bool Acquire(const std::string& dir, std::string& error) {
    Held& held = State();
    // A second open of the same file would conflict with this process's own flock, so a repeat
    // stops here.
    if (held.fd >= 0 && held.dir == dir) return true;
    const std::string path = dir + "/" + kLockFileName;
    // Opened without truncating, since the lock is not yet held and the holder's pid must stay
    // readable.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot lock the data directory " + dir + ": " + path + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because the pread in Holder may change errno.
        const int why = errno;
        error = why == EWOULDBLOCK ? "the data directory " + dir + " is in use by another sixer (process " +
                                         Holder(fd) + "); close it first or use another --data-dir"
                                   : "cannot lock the data directory " + dir + ": " + std::strerror(why);
        ::close(fd);
        return false;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds all the same; only the message of a second instance loses the pid.
    }
    // Only after the new lock is won, so a failed switch keeps the old directory locked.
    Release();
    held.fd = fd;
    held.dir = dir;
    RemoveLeftoverTemporaryFiles(dir);
    return true;
}

void Release() {
    Held& held = State();
    // Closing the descriptor drops the flock; the lock file itself stays on disk.
    if (held.fd >= 0) ::close(held.fd);
    held.fd = -1;
    held.dir.clear();
}

}  // namespace engine::DataDirectoryLock
