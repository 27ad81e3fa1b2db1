#pragma once
// A sphere, in the object's local space; the radius grows with the object's largest scale.
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderSetting.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    ColliderSetting<Vector3> center;
    ColliderSetting<float> radius = 0.5f;

    ColliderShape shape() const override { return ColliderShape::Sphere; }
};

}  // namespace engine
