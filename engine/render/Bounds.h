#pragma once
// An axis-aligned box given by its centre and half-size.
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    Bounds() = default;
    Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(const Vector3& p) const;
    // Grows the box to take in `p`.
    void Encapsulate(const Vector3& p);
    // The box around this one after `m` (an affine transform).
    Bounds Transformed(const Matrix4x4& m) const;
};

}  // namespace engine
