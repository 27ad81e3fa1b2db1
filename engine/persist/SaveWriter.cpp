/*
 * Hands whole files from the calling thread to the disk. Callers leave bytes in a slot per path
 * under one mutex; the writer thread, or the caller itself in inline mode, takes them out and
 * writes with the mutex released. The outcome stays in the slot until ReportFailures turns it into
 * a log line on the thread that calls it. wake_ announces new bytes or the stop, idle_ that the
 * slots are empty.
 */
#include "engine/persist/SaveWriter.h"

#include <unistd.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/persist/AtomicFile.h"
#include "engine/platform/Application.h"
#include "engine/platform/Threads.h"

namespace engine {

namespace {

SaveWriter::Mode& SharedMode() {
    // Without threads (the browser) saves are written inline.
    static SaveWriter::Mode mode = kHasThreads ? SaveWriter::Mode::Thread : SaveWriter::Mode::Inline;
    return mode;
}

}  // namespace

SaveWriter::SaveWriter(Mode mode) : mode_(kHasThreads ? mode : Mode::Inline) {
    if (mode_ == Mode::Thread) thread_ = std::thread([this] { Run(); });
}

SaveWriter::~SaveWriter() {
    if (!thread_.joinable()) return;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return Idle(); });
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// WriteOne clears hasPending before it touches the disk, so busy_ has to cover the bytes in
// flight.
bool SaveWriter::Idle() const {
    if (busy_ > 0) return false;
    for (const auto& [path, file] : files_)
        if (file.hasPending) return false;
    return true;
}

SaveWriter& SaveWriter::Shared() {
    static std::unique_ptr<SaveWriter> writer;
    static pid_t owner = 0;
    if (writer && owner != getpid()) {
        // A fork's child: the writer thread stayed behind in the parent, and its lock may have been
        // held at the fork. The copy is left untouched (and never destroyed); the child gets its own.
        (void)writer.release();
    }
    if (!writer) {
        writer = std::make_unique<SaveWriter>(SharedMode());
        owner = getpid();
        Application::SetBeforeDataPathChange([] { Shared().Drain(); });
    }
    return *writer;
}

// Read only when Shared() builds a writer; one that already exists keeps its mode.
void SaveWriter::SetSharedMode(Mode mode) {
    SharedMode() = mode;
}

// Called with the lock held and returns with it held, but lets go of it during the disk write.
// Callers must expect the slots to have changed meanwhile, this path's pending bytes included.
void SaveWriter::WriteOne(const std::string& path, File& file, std::unique_lock<std::mutex>& lock) {
    std::string bytes;
    bytes.swap(file.pending);
    file.hasPending = false;
    ++busy_;
    lock.unlock();
    std::string error;
    const bool ok = WriteFileAtomically(path, bytes, error);
    lock.lock();
    // The finished buffer replaces the smaller spare only if it is larger: with spares of 100 and
    // 400 bytes, a buffer of 300 takes the place of the 100.
    std::string& smaller =
        file.spares[0].capacity() <= file.spares[1].capacity() ? file.spares[0] : file.spares[1];
    if (bytes.capacity() > smaller.capacity()) smaller.swap(bytes);
    --busy_;
    ++writesDone_;
    if (ok) {
        file.failing = false;
        file.reported = false;
        file.unreportedFailure = false;
    } else {
        file.failing = true;
        file.lastError = std::move(error);
        if (!file.reported) file.unreportedFailure = true;
    }
}

void SaveWriter::Write(const std::string& path, std::string bytes, std::string_view failurePrefix) {
    Exchange(path, bytes, failurePrefix);
}

void SaveWriter::Exchange(const std::string& path, std::string& bytes, std::string_view failurePrefix) {
    // Must come before the lock below, since it takes the same non-recursive mutex.
    ReportFailures();
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto [it, fresh] = files_.try_emplace(path);
        File& file = it->second;
        // The caller, the pending write and the one being written each hold a buffer: with both
        // spares made at the first write, a change while the writer is busy still gets one back.
        if (fresh)
            for (std::string& spare : file.spares) spare.reserve(bytes.capacity());
        // Bytes not yet written are superseded: their buffer comes back, else the last write's.
        file.pending.swap(bytes);
        // With nothing pending, the swap above brought back no superseded buffer, so the larger
        // spare is handed out instead.
        if (!file.hasPending)
            bytes.swap(file.spares[0].capacity() >= file.spares[1].capacity() ? file.spares[0]
                                                                              : file.spares[1]);
        bytes.clear();
        file.hasPending = true;
        if (file.prefix != failurePrefix) file.prefix = failurePrefix;
        if (mode_ == Mode::Inline) WriteOne(path, file, lock);
    }
    if (mode_ == Mode::Inline) {
        ReportFailures();
        return;
    }
    wake_.notify_one();
}

void SaveWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The condition is tested under the lock, so bytes handed over while the thread was busy
        // are found even though their notification had no waiter.
        wake_.wait(lock, [this] {
            if (stop_) return true;
            for (const auto& [path, file] : files_)
                if (file.hasPending) return true;
            return false;
        });
        bool wrote = true;
        // Scans again until a pass writes nothing: while "b" is being written, new bytes may
        // arrive for "a", which this pass has already left behind.
        while (wrote) {
            wrote = false;
            for (auto& [path, file] : files_) {
                if (!file.hasPending) continue;
                WriteOne(path, file, lock);  // the map's nodes stay put while unlocked
                wrote = true;
            }
        }
        idle_.notify_all();
        // Checked after the scan, so pending bytes are written before the thread ends.
        if (stop_) return;
    }
}

void SaveWriter::Drain() {
    if (mode_ == Mode::Thread) {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return Idle(); });
    }
    ReportFailures();
}

void SaveWriter::ReportFailures() {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [path, file] : files_) {
            if (!file.unreportedFailure) continue;
            file.unreportedFailure = false;
            file.reported = true;
            lines.push_back(file.prefix + file.lastError);
        }
    }
    // Logged after the mutex is released, so that slow logging does not hold up the writer.
    for (const std::string& line : lines) Debug::LogError(line);
}

bool SaveWriter::failing(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = files_.find(path);
    return it != files_.end() && it->second.failing;
}

}  // namespace engine

namespace engine {

std::vector<std::pair<std::string, std::string>> SaveWriter::failures() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [path, file] : files_)
        if (file.failing) out.emplace_back(path, file.lastError);
    return out;
}

size_t SaveWriter::writesDone() {
    std::lock_guard<std::mutex> lock(mutex_);
    return writesDone_;
}

}  // namespace engine
