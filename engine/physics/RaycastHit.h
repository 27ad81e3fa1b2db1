#pragma once
// The result of a ray cast or line test.
#include "engine/core/Vector3.h"
#include "engine/scene/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    // The surface normal at the point, facing the ray.
    Vector3 normal;
    // From the ray's origin to the point.
    float distance = 0.0f;
    // Empty once the collider is destroyed.
    Ref<Collider> collider;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace engine
