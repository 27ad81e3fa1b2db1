#pragma once
// One running game per data directory. Two instances writing one record would each be atomic and
// together lose progress (the one that writes last wins with an older wallet), so the second one
// is turned away, naming the first.
//
//   std::string error;
//   if (!DataDirectoryLock::Acquire(dir, error)) { print(error); exit(2); }
//
// The lock is an flock on "<dir>/sixer.lock", held until the process ends (the kernel lets go of
// it also when the process is killed); the file holds the holder's process id.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr const char* kLockFileName = "sixer.lock";

namespace DataDirectoryLock {
// False with `error` set when another process holds the directory ("... is in use by process
// PID") or the lock file cannot be made (it is a symbolic link, a hard link or not a regular file).
// Taking the lock again in the same process is a no-op. Once held, the regular files in `dir` for
// which `sweep` is true (the temporary files a killed writer left behind) are removed.
bool Acquire(const std::string& dir, std::string& error,
             const std::function<bool(std::string_view name)>& sweep = {});
// Lets go of the lock (tests).
void Release();
}  // namespace DataDirectoryLock

}  // namespace engine
