#pragma once
// Small class-wide helpers of the code base.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"

class GameUtils {
  public:
    // Straight-line map of `value` from one range to another; no clamping.
    static float ConvertRange(float originalStart, float originalEnd, float newStart, float newEnd,
                              float value);
    static float ConvertRange(float originalStart, float originalEnd, float newStart, float newEnd,
                              int value);

    // n characters with min <= n < max (at least one); the first is a letter from a to y.
    static std::string generateRandomString(int min, int max);
    // Asks the platform whether any network is reachable; remembers the answer.
    static bool isConnectedToInternet();
    // The installed build's version code, from the platform.
    static int GetAndroidBundleVersionCode();
    // Cricket over notation: 15 balls are "2.3".
    static std::string GetOverText(int toatalball, int remainingBalls);
    static std::string GetOverTextByBall(int balls);
    static engine::Color GetRandomColor();

    // Shuffles in place into a single cycle (no element keeps its place when n >= 2), from its own
    // time-seeded generator; returns the same list.
    template <typename T>
    static std::vector<T>& Shuffle(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i) {
            const int j = i == 0 ? 0 : NextTimeSeededIndex(i);
            std::swap(list[static_cast<size_t>(j)], list[static_cast<size_t>(i)]);
        }
        return list;
    }

  private:
    // Uniform in 0..i-1.
    static int NextTimeSeededIndex(int i);
    static bool isInternet;
    // Kept with the connectivity answer; nothing reads it.
    static bool hasInternetStatusChanged;
};
