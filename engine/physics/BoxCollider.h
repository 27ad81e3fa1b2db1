#pragma once
// A box, in the object's local space (scaled by the object's scale).
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderSetting.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    ColliderSetting<Vector3> center;
    ColliderSetting<Vector3> size = Vector3::one();

    ColliderShape shape() const override { return ColliderShape::Box; }
};

}  // namespace engine
