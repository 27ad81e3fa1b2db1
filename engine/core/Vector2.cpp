/*
 * Holds the 2-vector operations that need square roots, trigonometry or text formatting, built on
 * the inline arithmetic of the header.
 */
#include "engine/core/Vector2.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Mathf.h"

namespace engine {

float Vector2::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

Vector2 Vector2::normalized() const {
    const float m = magnitude();
    // Shorter vectors become zero, which avoids a division by nearly nothing.
    return m > 1e-5f ? *this / m : zero();
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can take the cosine slightly past 1, where acos would give NaN, hence the clamp.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistance) {
    const Vector2 delta = target - current;
    const float dist = delta.magnitude();
    // Returns the target itself, so repeated steps end exactly there; the zero test also prevents
    // 0 / 0 when maxDistance is negative.
    if (dist <= maxDistance || dist == 0.0f) return target;
    return current + delta / dist * maxDistance;
}

std::string Vector2::ToString() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", x, y);
    return buf;
}

}  // namespace engine
