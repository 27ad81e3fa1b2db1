/*
 * Gives two-component float arithmetic as a small value type whose operators return new vectors,
 * with the compound forms written in terms of the plain ones. Equality and normalising work with
 * tolerances, while the component arithmetic is plain float arithmetic without checks. Conversions
 * to and from Vector3 must be spelled out, since one of them loses z.
 */
#pragma once
// A 2-vector of 32-bit floats: screen and canvas positions, UI sizes.
#include <string>

#include "engine/core/Vector3.h"

namespace engine {

struct Vector2 {
    float x = 0.0f, y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Explicit because z is dropped; converting back fills in 0, so a round trip does not restore
    // it.
    constexpr explicit Vector2(const Vector3& v) : x(v.x), y(v.y) {}
    constexpr explicit operator Vector3() const { return {x, y, 0.0f}; }

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }

    // There is no range check: every index other than 0 refers to y.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }
    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // The caller must rule out a zero divisor, as normalized does by testing the length first.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    // Equal when closer than 1e-5, the square root of the limit. Such equality does not chain: x
    // values of 0, 0.8e-5 and 1.6e-5 match their neighbours, but the first and last differ.
    bool operator==(const Vector2& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(const Vector2& o) const { return !(*this == o); }

    float magnitude() const;
    // Saves the square root, which is enough for comparing lengths against a squared limit.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const;

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
    static float Angle(const Vector2& from, const Vector2& to);
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    // With t = 1.5 this lands half the distance beyond b; Lerp clamps t before calling it.
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistance);

    std::string ToString() const;
};

inline constexpr Vector2 operator*(float s, const Vector2& v) {
    return v * s;
}

}  // namespace engine
