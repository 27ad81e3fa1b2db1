#pragma once
// A sphere, in the object's local space; the radius grows with the object's largest scale.
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    ColliderShape shape() const override { return ColliderShape::Sphere; }
};

}  // namespace engine
