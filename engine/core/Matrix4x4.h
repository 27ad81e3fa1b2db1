#pragma once
// Column-major 4x4 matrix (m[column][row]), as OpenGL reads it.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Scale(const Vector3& s);
    static Matrix4x4 Rotate(const Quaternion& r);
    // Left-handed perspective: camera looks down +Z, depth mapped to [-1, 1].
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearClip, float farClip);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearClip,
                                  float farClip);
    // World-to-view matrix for a camera at `eye` with the given rotation.
    static Matrix4x4 View(const Vector3& eye, const Quaternion& rotation);

    float& at(int row, int col) { return m[col][row]; }
    float at(int row, int col) const { return m[col][row]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(const Vector4& v) const;
    Vector3 MultiplyPoint(const Vector3& p) const;     // with perspective divide
    Vector3 MultiplyPoint3x4(const Vector3& p) const;  // affine
    Vector3 MultiplyVector(const Vector3& v) const;
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
};

}  // namespace engine
