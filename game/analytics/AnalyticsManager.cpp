/*
 * Turns game moments into progression events whose text is a label, a space and a number, such as
 * "Strength 4". Most methods build that text with Text and pass it on through Send. Start launches
 * a coroutine that initialises the client later, and the flag it sets decides whether the bat
 * event goes out.
 */
#include "game/analytics/AnalyticsManager.h"

#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace {

using engine::ProgressionStatus;

std::string Text(const char* label, int32_t value) {
    return std::string(label) + " " + std::to_string(value);
}

void Send(ProgressionStatus status, const std::string& text) {
    engine::Analytics::NewProgressionEvent(status, text);
}

}  // namespace

// The lookup runs only while the cached reference is empty, and the result is null when the scene
// has no such component.
AnalyticsManager* AnalyticsManager::Instance() {
    if (!instance) instance = engine::FindObjectOfType<AnalyticsManager>();
    return instance.get();
}

void AnalyticsManager::SetInstance(AnalyticsManager* value) {
    instance = value;
}

void AnalyticsManager::Start() {
    StartCoroutine(InitializeAfterDelay());
}

// The flag is set after Initialize returns, so MostSelectedBat stays silent through the wait and
// the initialisation itself.
engine::Sequence AnalyticsManager::InitializeAfterDelay() {
    co_await engine::WaitForSeconds(3.0f);
    engine::Analytics::Initialize();
    initilized = true;
}

void AnalyticsManager::UnlockLevel(int32_t level) {
    Send(ProgressionStatus::Start, Text("Level", level));
}

// Calls the client directly because Send carries one text and this event has two: level 3 with 2
// stars gives "Level 3" and "Star 2".
void AnalyticsManager::SetProgress(int32_t level, int32_t star) {
    engine::Analytics::NewProgressionEvent(ProgressionStatus::Complete, Text("Level", level),
                                           Text("Star", star));
}

void AnalyticsManager::StrengthUpgrade(int32_t strength) {
    Send(ProgressionStatus::Complete, Text("Strength", strength));
    engine::Debug::Log("analytics StrengthUpgrade" + std::to_string(strength));
}

void AnalyticsManager::SpeedUpgrade(int32_t speed) {
    Send(ProgressionStatus::Complete, Text("Speed", speed));
    engine::Debug::Log("analytics SpeedUpgrade" + std::to_string(speed));
}

void AnalyticsManager::BounceUpgrade(int32_t bounce) {
    Send(ProgressionStatus::Complete, Text("Bounce", bounce));
}

void AnalyticsManager::DistanceCovered(int32_t distance) {
    Send(ProgressionStatus::Complete, Text("Distance", distance));
}

void AnalyticsManager::PerfecShotHit(int32_t count) {
    Send(ProgressionStatus::Complete, Text("PerfecShotHit", count));
}

void AnalyticsManager::NormalShotHit(int32_t count) {
    Send(ProgressionStatus::Complete, Text("NormalShot", count));
}

void AnalyticsManager::MostSelectedBat(const std::string& name) {
    if (!initilized) return;
    Send(ProgressionStatus::Complete, "MostSelectedBatID " + name);
}
