#pragma once
// An endless flat floor: the plane through the object's position facing along its up axis, solid
// below. It is static (a plane moves with no body) and has no edges, so whatever lands on it or is
// cast at it from above meets it anywhere, however far from the origin.
#include "engine/physics/Collider.h"

namespace engine {

class PlaneCollider : public Collider {
  public:
    ColliderShape shape() const override { return ColliderShape::Plane; }
};

}  // namespace engine
