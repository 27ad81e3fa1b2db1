#pragma once
// Tells when a file has changed on disk: inotify on Linux (the directory is watched, so an editor
// that writes a new file and renames it over the old one is seen too), a look at its time and size
// every half second elsewhere. A burst of writes is reported once, after a short quiet moment, so a
// reader never sees a half-written file. Polling costs one non-blocking read; nothing is allocated.
//
//   engine::FileWatcher watcher("content/data/GameData.json");
//   if (watcher.Changed(now)) Reload();
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

class FileWatcher {
  public:
    enum class How { Best, Poll };  // Poll: ask every half second even where the kernel could tell
    explicit FileWatcher(std::string path, double settleSeconds = 0.15, How how = How::Best);
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // True once for each change (or burst of changes) that has settled by `nowSeconds` (any
    // steadily rising clock).
    bool Changed(double nowSeconds);
    const std::string& path() const { return path_; }
    // Whether the kernel tells us (inotify) rather than being asked every half second.
    bool notified() const { return fd_ >= 0; }

  private:
    bool Touched(double nowSeconds);
    void Snapshot(std::filesystem::file_time_type& time, std::uintmax_t& size) const;

    std::string path_;
    std::string name_;  // the file's name in its directory, as inotify reports it
    double settle_;
    int fd_ = -1;
    double dueAt_ = -1.0;  // < 0: nothing waiting
    double nextLook_ = 0.0;
    std::filesystem::file_time_type time_{};
    std::uintmax_t size_ = 0;
};

}  // namespace engine
