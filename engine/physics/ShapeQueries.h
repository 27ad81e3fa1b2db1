#pragma once
// A collider's shape in world space, as ray queries see it, and the exact ray tests against it.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

struct WorldShape {
    ColliderShape kind = ColliderShape::Box;
    Vector3 position;  // the shape's centre
    Quaternion rotation;
    Vector3 halfExtents;      // box
    float radius = 0.0f;      // sphere, capsule
    float halfLength = 0.0f;  // capsule: half the distance between the cap centres
    int axis = 1;             // capsule: local axis it lies along
    Vector3 aabbMin, aabbMax;

    void ComputeBounds();
    bool Contains(const Vector3& p) const;
};

// Slab test of a ray (unit direction) against an axis-aligned box, for t in [0, maxDistance].
bool RayHitsBounds(const Vector3& origin, const Vector3& direction, float maxDistance, const Vector3& lo,
                   const Vector3& hi);

// The first point where a ray (unit direction) enters the shape within maxDistance. A ray whose
// origin lies inside the shape does not hit it.
bool RayIntersect(const WorldShape& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
                  float& distance, Vector3& normal);

}  // namespace engine
