#pragma once
// The default analytics client: appends one JSON object per line to a file, e.g.
//   {"event":"progression","progression01":"Level 4","status":"start","time":12.5}
// A writer thread does the file work, so sending never waits for the disk; every batch of lines is
// flushed to the disk. Appending is not atomic: a kill may tear the last line, which the next run
// moves past and ReadLines skips. The file is trimmed to its newest events at a bound
// (kMaxAnalyticsBytes). A failed write is logged once (on the main thread, at the next
// event or Flush) until a write succeeds again. Where there are no threads (the browser) lines are
// written inline, into memory until the page stores them.
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/analytics/AnalyticsClient.h"

namespace engine {

inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";
// The file never grows past this: beyond it the newest whole lines, about kKeptAnalyticsBytes of
// them, replace it (at the start and as events come).
inline constexpr size_t kMaxAnalyticsBytes = 1u << 20;
inline constexpr size_t kKeptAnalyticsBytes = 512u << 10;

class FileAnalyticsClient final : public AnalyticsClient {
  public:
    // Opens `path` for appending now; when it cannot be opened, a warning says so and events are
    // dropped. An empty path drops events silently.
    explicit FileAnalyticsClient(std::string path);
    ~FileAnalyticsClient() override;
    FileAnalyticsClient(const FileAnalyticsClient&) = delete;
    FileAnalyticsClient& operator=(const FileAnalyticsClient&) = delete;

    void Initialize(double gameTime) override;
    void Send(const ProgressionEvent& event) override;
    void Flush() override;
    const std::string& path() const { return path_; }

    // The line written for an event (without the newline).
    static std::string EventLine(const ProgressionEvent& event);
    // The whole lines of a file written by this client, without a torn last line.
    static std::vector<std::string> ReadLines(const std::string& path);

  private:
    void Push(std::string line);
    bool Open(std::string& error);
    std::string Trim();
    std::string Write(std::string line);
    void Written(const std::string& why);
    void Run();
    void ReportFailure();

    std::string path_;
    std::FILE* file_ = nullptr;
    size_t size_ = 0;  // of the file, as this client wrote it
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::deque<std::string> queue_;
    bool writing_ = false;
    bool stop_ = false;
    bool startWithNewline_ = false;  // writer thread only, after the start
    std::string failure_;
    bool failureReported_ = false;
    bool inline_ = false;
    std::thread writer_;
};

}  // namespace engine
