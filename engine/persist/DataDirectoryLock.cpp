#include "engine/persist/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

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

void RemoveLeftoverTemporaryFiles(const std::string& dir,
                                  const std::function<bool(std::string_view)>& sweep) {
    if (!sweep) return;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && !it->is_symlink(typeError) &&
            sweep(it->path().filename().string()))
            std::filesystem::remove(it->path(), typeError);
    }
}

}  // namespace

bool Acquire(const std::string& dir, std::string& error, const std::function<bool(std::string_view)>& sweep) {
    Held& held = State();
    if (held.fd >= 0 && held.dir == dir) return true;
    const std::string path = dir + "/" + kLockFileName;
    const auto fail = [&](const std::string& why) {
        error = "cannot lock the data directory " + Escaped(dir) + ": " + Escaped(path) + ": " + why;
        return false;
    };
    // Never through a link, never truncated before the lock is held: a lock file that is a link to
    // the save (or to another user's file) must not cost it its bytes. A pipe must not block the open.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        return fail(errno == ELOOP ? std::string("is a symbolic link; remove it (the game makes its own)")
                                   : std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        return fail(!S_ISREG(st.st_mode)
                        ? "is not a regular file; remove it (the game makes its own)"
                        : "has other names (a hard link); remove it (the game makes its own)");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        error = why == EWOULDBLOCK
                    ? "the data directory " + Escaped(dir) + " is in use by another sixer (process " +
                          Holder(fd) + "); close it first or use another --data-dir"
                    : "cannot lock the data directory " + Escaped(dir) + ": " + std::strerror(why);
        ::close(fd);
        return false;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds all the same; only the message of a second instance loses the pid.
    }
    Release();
    held.fd = fd;
    held.dir = dir;
    // Only now: a temporary file another game on this directory is writing cannot be swept, since
    // every game writing here holds the lock.
    RemoveLeftoverTemporaryFiles(dir, sweep);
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
