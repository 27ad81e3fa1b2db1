#pragma once
// The platform side of analytics: a client that is initialised once and then takes progression
// events. The game reaches it through Analytics:: (Analytics.h).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

const char* ProgressionStatusName(ProgressionStatus status);

struct ProgressionEvent {
    ProgressionStatus status = ProgressionStatus::Start;
    std::string progression01;
    std::string progression02;  // empty when the event has one text
    double gameTime = 0.0;      // seconds of game time when it was sent
};

class AnalyticsClient {
  public:
    virtual ~AnalyticsClient() = default;
    virtual void Initialize(double gameTime) = 0;
    virtual void Send(const ProgressionEvent& event) = 0;
    // Waits until everything sent so far is stored (at exit; tests).
    virtual void Flush() {}
    bool initialized() const { return initialized_; }

  protected:
    bool initialized_ = false;
};

// Keeps the events in memory, for tests.
class RecordingAnalyticsClient final : public AnalyticsClient {
  public:
    void Initialize(double) override {
        initialized_ = true;
        ++initializeCount;
    }
    void Send(const ProgressionEvent& event) override { events.push_back(event); }
    std::vector<ProgressionEvent> events;
    int initializeCount = 0;
};

}  // namespace engine
