/*
 * Whole files are replaced, read, opened for appending, deleted and set aside here through POSIX
 * calls. A write goes to a temporary file in the target's folder and reaches the real name only by
 * a rename, after the data has been flushed. Reads and appends check the opened descriptor, not
 * the path, so what was checked is what gets used. Failures are reported through the error text,
 * and each failing path closes the descriptor it opened.
 */
#include "engine/persist/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// Reads errno, so it must run before any cleanup call such as close or unlink, which could
// overwrite the cause.
std::string Reason(const std::string& path, const char* what) {
    return Escaped(path) + ": " + what + ": " + std::strerror(errno);
}

// Examples: "saves/a.bin" gives "saves", "/a.bin" gives "/", and "a.bin" gives ".".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked: if 4096 of 10000 are taken, the loop goes on with
        // the remaining 5904. A call interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    // A name of its own for every write: two writers never share (and truncate) one temporary file.
    std::string temp = path + kTemporaryMark + "XXXXXX";
    // mkostemp replaces the six X's inside temp itself, so from here on temp names the real file.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Reason(temp, "cannot create");
        return false;
    }
    // mkostemp makes the file readable by its owner only; fchmod sets 0644 whatever the umask.
    if (::fchmod(fd, 0644) != 0) {
        error = Reason(temp, "cannot set the permissions of");
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (!WriteAll(fd, bytes)) {
        error = Reason(temp, "cannot write");
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // The data must reach the disk before the rename, or after a power loss the real name could
    // point to an incomplete file.
    if (::fsync(fd) != 0) {
        error = Reason(temp, "cannot flush");
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // close can still report a write error. The descriptor is not closed again when it fails; only
    // the file is removed.
    if (::close(fd) != 0) {
        error = Reason(temp, "cannot close");
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = Reason(path, "cannot replace");
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is only durable once the folder's entry is on the disk.
    const std::string folder = FolderOf(path);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    Application::PersistentDataWritten();
    return true;
}

ReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string& error, size_t maxBytes) {
    bytes.clear();
    // Not blocking: a pipe in the file's place must not hang the start (it is refused below).
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = Reason(path, "cannot open");
        return ReadResult::Failed;
    }
    // Zeroed so that a failed fstat leaves a mode of 0, which the regular-file check below
    // refuses.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        error = Escaped(path) + ": is a directory, not a file";
        ::close(fd);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        // A device or a pipe has no end to read to (a link to /dev/zero would fill the memory).
        error = Escaped(path) + ": is not a regular file";
        ::close(fd);
        return ReadResult::Failed;
    }
    // Closes the descriptor and empties bytes, so the caller must return its result at once.
    const auto tooLarge = [&](const std::string& size) {
        error = Escaped(path) + ": is " + size + " bytes, more than the " + std::to_string(maxBytes) +
                " it may hold";
        ::close(fd);
        bytes.clear();
        return ReadResult::TooLarge;
    };
    // The bound itself is allowed: with maxBytes 100, a file of 100 bytes is read and one of 101
    // is refused.
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) return tooLarge(std::to_string(st.st_size));
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    // Reads to the actual end, not to the size seen earlier. The bound is checked before each
    // read, so bytes exceeds maxBytes by at most one buffer.
    for (;;) {
        // A file that grows while it is read stops at the bound all the same.
        if (bytes.size() > maxBytes) return tooLarge("at least " + std::to_string(bytes.size()));
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Reason(path, "cannot read");
            ::close(fd);
            bytes.clear();
            return ReadResult::Failed;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

// Example: "save.tmp-a1B2c3" has the mark at 4 and a length of 4 + 5 + 6 = 15, so it matches.
// Something must precede the mark, and the six last characters may be anything.
bool IsTemporaryFile(std::string_view name) {
    const size_t mark = name.rfind(kTemporaryMark);
    return mark != std::string_view::npos && mark > 0 &&
           name.size() == mark + std::strlen(kTemporaryMark) + 6;
}

int OpenForAppending(const std::string& path, std::string& error) {
    const int fd =
        ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        // With O_NOFOLLOW, open fails with ELOOP when the last part of the path is a symbolic
        // link.
        error = errno == ELOOP ? Escaped(path) + ": is a symbolic link; the game writes only files of its own"
                               : Reason(path, "cannot open");
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        error =
            Escaped(path) + (S_ISREG(st.st_mode)
                                 ? ": has other names (a hard link); the game writes only files of its own"
                                 : ": is not a regular file");
        ::close(fd);
        return -1;
    }
    // The caller now owns the descriptor and must close it.
    return fd;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a regular file counts, while a directory or a dangling link
    // does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteFile(const std::string& path, std::string& error) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = Reason(path, "cannot delete");
    return false;
}

std::string MoveAside(const std::string& path, std::string& error) {
    for (int n = 1; n < 1000; ++n) {
        const std::string target = path + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
        struct stat st {};
        // rename would silently replace an existing target, so taken names are skipped. lstat also
        // sees a dangling link as taken.
        if (::lstat(target.c_str(), &st) == 0) continue;
        if (::rename(path.c_str(), target.c_str()) != 0) {
            error = Reason(path, "cannot move aside");
            return {};
        }
        return target;
    }
    // Reached only when all 999 names, up to ".damaged-999", are taken; the file then stays where
    // it was.
    error = Escaped(path) + ": cannot move aside: too many damaged copies";
    return {};
}

}  // namespace engine
