#pragma once
// A capsule along one local axis: `height` is the whole length, end caps included (it is never
// shorter than the two caps).
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderSetting.h"

namespace engine {

class CapsuleCollider : public Collider {
  public:
    ColliderSetting<Vector3> center;
    ColliderSetting<float> radius = 0.5f;
    ColliderSetting<float> height = 2.0f;
    // The axis it lies along: 0 = X, 1 = Y, 2 = Z.
    ColliderSetting<int> direction = 1;

    ColliderShape shape() const override { return ColliderShape::Capsule; }
};

}  // namespace engine
