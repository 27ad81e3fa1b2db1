/*
 * Supplies the three-component arithmetic that the rotations and matrices are built on, as a value
 * type whose operators return new vectors. The cheap operations are inline and constexpr; those
 * needing square roots or trigonometry are only declared here. Equality and normalising use
 * tolerances, and the static helpers leave their inputs alone, except that SmoothDamp writes back
 * its velocity.
 */
#pragma once
// A 3-vector of 32-bit floats in a left-handed, Y-up world (X right, Y up, Z forward).
#include <string>

namespace engine {

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    // No range check: every index other than 0 and 1 refers to z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // A zero divisor gives infinities or NaN, so callers test the length before dividing by it.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    // The sum is complete before it is assigned, so v += v works as expected.
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    // Equal when closer than 1e-5, as game code compares positions.
    bool operator==(const Vector3& o) const;
    // Defined through the tolerant ==, so vectors closer than 1e-5 do not count as different.
    bool operator!=(const Vector3& o) const { return !(*this == o); }

    float magnitude() const;
    // Avoids the square root, so lengths can be compared cheaply as long as the limit is squared
    // as well.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Unit vector, or zero for a vector shorter than 1e-5.
    Vector3 normalized() const;
    // Changes this vector in place, unlike normalized; one that is too short becomes zero, so
    // check for that before using it as a direction.
    void Normalize() { *this = normalized(); }

    // Positive when the vectors point broadly the same way, 0 when perpendicular; for unit vectors
    // it is the cosine of the angle between them.
    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // The order matters, since swapping the operands flips the sign. Right cross up gives (0, 0,
    // 1), which is forward, and LookRotation depends on this when it builds its axes.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies component by component; the result is a vector, not a dot product.
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Lies in [-180, 180]; only the side that axis points to matters, not its length.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    // Does not clamp t, so values outside [0, 1] extrapolate beyond a or b.
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // Removes the part of v along the normal, which need not be of unit length; a nearly zero
    // normal returns v unchanged.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // Min and Max choose each component separately, so the result may equal neither input; applied
    // over a set of points they give the corners of its bounding box.
    static Vector3 Min(const Vector3& a, const Vector3& b);
    static Vector3 Max(const Vector3& a, const Vector3& b);
    // velocity is both input and output: start it at zero and keep it between calls. deltaTime is
    // in the same unit as smoothTime.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                              float smoothTime, float maxSpeed, float deltaTime);

    // "(x, y, z)" with two decimals, the form log lines use.
    std::string ToString() const;
};

// Allows the scalar on the left as well, with the same result as v * s.
inline constexpr Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

}  // namespace engine
