/*
 * Works out the slopes of animation keys so that callers write only times and values; the times
 * must rise strictly, because gaps between them are used as divisors.
 */
#pragma once
// Designer curves written as (time, value) points: smooth through the inner points, flat at the
// ends.
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/AnimationCurve.h"

namespace content {

inline engine::AnimationCurve Smooth(std::initializer_list<std::pair<float, float>> points) {
    std::vector<std::pair<float, float>> p(points);
    std::vector<engine::Keyframe> keys;
    for (std::size_t i = 0; i < p.size(); ++i) {
        float tangent = 0.0f;
        // An inner point takes the slope between its two neighbours: after (0, 100), with (0.9,
        // 150) next, the key (0.3, 150) gets 50 / 0.9 = 55.6. A single point stays flat.
        if (i > 0 && i + 1 < p.size())
            tangent = (p[i + 1].second - p[i - 1].second) / (p[i + 1].first - p[i - 1].first);
        keys.push_back({p[i].first, p[i].second, tangent, tangent});
    }
    return engine::AnimationCurve(std::move(keys));
}

// Straight lines between the points.
inline engine::AnimationCurve Lines(std::initializer_list<std::pair<float, float>> points) {
    std::vector<std::pair<float, float>> p(points);
    std::vector<engine::Keyframe> keys;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Each side gets the slope of its own segment, so the direction can break at a key: -30 to
        // 30 in 0.4 s and back gives 150 in and -150 out.
        const float in = i > 0 ? (p[i].second - p[i - 1].second) / (p[i].first - p[i - 1].first) : 0.0f;
        const float out =
            i + 1 < p.size() ? (p[i + 1].second - p[i].second) / (p[i + 1].first - p[i].first) : 0.0f;
        keys.push_back({p[i].first, p[i].second, in, out});
    }
    return engine::AnimationCurve(std::move(keys));
}

}  // namespace content
