/*
 * Works on corners derived from centre and half-size, then stores any result as centre and
 * half-size again.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace engine {

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// The present box counts even at zero size, so its old centre stays inside.
void Bounds::Encapsulate(const Vector3& p) {
    const Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

// A cube of half-size 0.5 turned 45 degrees about Y gets 0.5 * (0.707 + 0.707), about 0.707, in x
// and z.
Bounds Bounds::Transformed(const Matrix4x4& m) const {
    Bounds out;
    out.center = m.MultiplyPoint3x4(center);
    // Extents of a rotated box: the absolute matrix applied to the half-size.
    for (int row = 0; row < 3; ++row)
        out.extents[row] = std::fabs(m.at(row, 0)) * extents.x + std::fabs(m.at(row, 1)) * extents.y +
                           std::fabs(m.at(row, 2)) * extents.z;
    return out;
}

}  // namespace engine
