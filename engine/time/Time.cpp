/*
 * Reads and writes one clock, chosen anew at each call: the one last passed to SetCurrent, or a
 * static fallback while that is null. The pointer is borrowed, so its owner must replace it before
 * the clock goes away.
 */
#include "engine/time/Time.h"

namespace engine::Time {

namespace {
TimeState* g_current = nullptr;

TimeState& State() {
    static TimeState fallback;
    return g_current ? *g_current : fallback;
}
}  // namespace

void SetCurrent(TimeState* state) {
    g_current = state;
}

float deltaTime() {
    return State().deltaTime;
}
float unscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float fixedDeltaTime() {
    return State().fixedDeltaTime;
}
void SetFixedDeltaTime(float seconds) {
    // Keeps the step above zero: 0 or a negative value becomes 0.0001, and so does NaN, since the
    // comparison fails.
    State().fixedDeltaTime = seconds > 0.0001f ? seconds : 0.0001f;
}
float time() {
    return static_cast<float>(State().time);
}
float unscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
float timeScale() {
    return State().timeScale;
}
void SetTimeScale(float scale) {
    State().timeScale = scale < 0.0f ? 0.0f : scale;
}
float maximumDeltaTime() {
    return State().maximumDeltaTime;
}
void SetMaximumDeltaTime(float seconds) {
    State().maximumDeltaTime = seconds;
}
int targetFrameRate() {
    return State().targetFrameRate;
}
void SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}
long frameCount() {
    return State().frameCount;
}

}  // namespace engine::Time
