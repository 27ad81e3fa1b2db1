/*
 * Keeps colour keys sorted as they are added, so evaluation can scan forward to the pair around a
 * time.
 */
#include "engine/particles/Gradient.h"

#include <algorithm>

namespace engine {

Gradient::Gradient(std::initializer_list<GradientKey> keys) {
    for (const GradientKey& k : keys) AddKey(k.time, k.color);
}

void Gradient::AddKey(float time, const Color& color) {
    // A key goes after those with an equal time, so two keys at one time make a hard step in the
    // order they were added.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const GradientKey& k) { return t < k.time; });
    keys_.insert(at, GradientKey{time, color});
}

Color Gradient::Evaluate(float t) const {
    if (keys_.empty()) return Color::white();
    if (t <= keys_.front().time) return keys_.front().color;
    if (t >= keys_.back().time) return keys_.back().color;
    for (size_t i = 1; i < keys_.size(); ++i) {
        const GradientKey& b = keys_[i];
        if (t > b.time) continue;
        const GradientKey& a = keys_[i - 1];
        const float span = b.time - a.time;
        // With keys at 0.2 and 0.6, t = 0.3 blends a quarter of the way.
        return span > 0.0f ? Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
    }
    return keys_.back().color;
}

}  // namespace engine
