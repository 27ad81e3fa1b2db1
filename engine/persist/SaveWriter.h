#pragma once
// Writes whole files atomically (AtomicFile.h) without making the main thread wait for the disk.
//
//   SaveWriter::Shared().Write(path, std::move(bytes), "SaveGame Exception ");
//   ...
//   SaveWriter::Shared().Drain();  // at quit, and when the app goes to the background
//
// In the threaded mode (the default) a writer thread writes the newest bytes handed over for each
// path: changes in quick succession coalesce into one write, and a kill loses at most what was
// handed over since the write in progress began. In the inline mode (for platforms without
// threads) Write writes before it returns.
//
// A failed write is logged on the main thread, never from the writer: as the failure prefix and
// the reason, once until a write of that path succeeds again, at the next Write or Drain after it
// happened. The newest bytes are written again on the next Write of the path.
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class SaveWriter {
  public:
    enum class Mode { Thread, Inline };
    explicit SaveWriter(Mode mode = Mode::Thread);
    ~SaveWriter();  // drains first
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // The process's writer, made on first use in the mode last given to SetSharedMode.
    static SaveWriter& Shared();
    static void SetSharedMode(Mode mode);

    void Write(const std::string& path, std::string bytes, std::string_view failurePrefix);
    // The same, handing back in `bytes` an emptied buffer of an earlier write to encode the next
    // change into: a steady stream of saves of one file then asks the heap for nothing.
    void Exchange(const std::string& path, std::string& bytes, std::string_view failurePrefix);
    // Waits until everything handed over is written (or failed), then logs what failed.
    void Drain();
    // Logs the failures that finished since the last call (main thread).
    void ReportFailures();
    // Whether the last finished write of `path` failed.
    bool failing(const std::string& path);
    // Every path whose last finished write failed, with why.
    std::vector<std::pair<std::string, std::string>> failures();
    Mode mode() const { return mode_; }
    // Writes performed so far, failed ones included (coalesced changes count once).
    size_t writesDone();

  private:
    struct File {
        std::string pending;  // the newest bytes not yet being written
        bool hasPending = false;
        // Buffers of finished writes, for Exchange to hand back: two, so that changes made while a
        // write runs find one too.
        std::string spares[2];
        std::string prefix;
        bool failing = false;
        bool reported = false;  // the current run of failures has been logged
        std::string lastError;
        bool unreportedFailure = false;
    };
    void Run();
    bool Idle() const;  // nothing pending or being written; under the lock
    void WriteOne(const std::string& path, File& file, std::unique_lock<std::mutex>& lock);

    const Mode mode_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::string, File> files_;
    int busy_ = 0;  // writes in progress
    size_t writesDone_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine
