/*
 * Stateless helpers for ranges, text and colours, plus a remembered connectivity answer and a
 * private random stream that serves Shuffle.
 */
#include "game/toolkit/GameUtils.h"

#include <chrono>

#include "engine/core/Random.h"
#include "engine/platform/Application.h"

bool GameUtils::isInternet = false;
bool GameUtils::hasInternetStatusChanged = false;

// Mapping 0..10 to 100..200 sends 5 to 150 and 12 to 220. The original ends must differ, or the
// division has a zero divisor.
float GameUtils::ConvertRange(float originalStart, float originalEnd, float newStart, float newEnd,
                              float value) {
    return (value - originalStart) * ((newEnd - newStart) / (originalEnd - originalStart)) + newStart;
}

float GameUtils::ConvertRange(float originalStart, float originalEnd, float newStart, float newEnd,
                              int value) {
    const float v = static_cast<float>(value);
    return ((newEnd - newStart) / (originalEnd - originalStart)) * (v - originalStart) + newStart;
}

std::string GameUtils::generateRandomString(int min, int max) {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const int n = engine::Random::Range(min, max);
    std::string s;
    // Added whatever n is, so the result has at least one character. With min 5 and max 8 the
    // length is 5, 6 or 7.
    s += kAlphabet[engine::Random::Range(0, 25)];
    for (int i = 1; i < n; ++i) s += kAlphabet[engine::Random::Range(0, 36)];
    return s;
}

bool GameUtils::isConnectedToInternet() {
    isInternet = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
    return isInternet;
}

// A desktop build has no activity to ask; the platform answers from the project's version.
int GameUtils::GetAndroidBundleVersionCode() {
    return engine::Application::versionCode();
}

std::string GameUtils::GetOverTextByBall(int balls) {
    return std::to_string(balls / 6) + "." + std::to_string(balls % 6);
}

// Counts the balls already bowled: 20 in total with 5 remaining gives 15, shown as "2.3".
std::string GameUtils::GetOverText(int toatalball, int remainingBalls) {
    return GetOverTextByBall(toatalball - remainingBalls);
}

engine::Color GameUtils::GetRandomColor() {
    const float r = engine::Random::Range(0.0f, 1.0f);
    const float g = engine::Random::Range(0.0f, 1.0f);
    const float b = engine::Random::Range(0.0f, 1.0f);
    // Alpha is fixed at 1, so the colour is fully opaque.
    return {r, g, b, 1.0f};
}

// i must be at least 1; Shuffle handles index 0 itself. Leaving i out of the range is what makes
// Shuffle produce a single cycle.
int GameUtils::NextTimeSeededIndex(int i) {
    // A generator of its own, seeded from the clock once, so it leaves the shared stream alone.
    static engine::RandomStream stream(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return stream.Range(0, i);
}
