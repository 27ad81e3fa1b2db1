#pragma once
// The analytics service as the game sees it.
//
//   Analytics::Initialize();
//   Analytics::NewProgressionEvent(ProgressionStatus::Start, "Level 4");
//
// Events carry the current world's game time. Unless a client is set, events are appended to
// "analytics.jsonl" in Application::persistentDataPath() (and dropped while that is empty).
#include <memory>
#include <string_view>

#include "engine/analytics/AnalyticsClient.h"

namespace engine::Analytics {

// Replaces the client (tests set a RecordingAnalyticsClient); nullptr goes back to the default.
void SetClient(std::shared_ptr<AnalyticsClient> client);
AnalyticsClient& client();

void Initialize();
bool initialized();
void NewProgressionEvent(ProgressionStatus status, std::string_view progression01);
void NewProgressionEvent(ProgressionStatus status, std::string_view progression01,
                         std::string_view progression02);
// Waits until every event sent is stored (at exit).
void Flush();

}  // namespace engine::Analytics
