#pragma once
// How a surface bounces and grips. Two touching colliders combine their values; the pair uses the
// stronger of the two combine modes (Average < Minimum < Multiply < Maximum). The values are collider
// settings (ColliderSetting.h): every write is counted.
#include "engine/physics/ColliderSetting.h"

namespace engine {

enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

struct PhysicMaterial {
    // 0 keeps nothing of the approach speed, 1 bounces back at full speed.
    ColliderSetting<float> bounciness = 0.0f;
    ColliderSetting<float> friction = 0.6f;
    ColliderSetting<PhysicMaterialCombine> bounceCombine = PhysicMaterialCombine::Average;
    ColliderSetting<PhysicMaterialCombine> frictionCombine = PhysicMaterialCombine::Average;

    // The value two materials give together.
    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
};

}  // namespace engine
