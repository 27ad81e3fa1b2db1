#pragma once
// Draws its object between its poses after the last two physics steps, the way engines offer
// rigid-body interpolation: a body, or a camera that follows one, moves only on physics steps, and
// at a frame rate above the step rate some frames would show it standing still while the scenery
// rushes past. Drawing runs up to one step behind and glides on every frame.
//
// Game code keeps reading and writing the pose itself; only drawing sees the in-between pose
// (Transform::drawPosition and friends). When something else moves the object between steps (a
// jump to a view point, a tween, a reset), it is drawn where it was put.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Interpolator : public Component, public DrawPoseSource {
  public:
    void OnEnable() override;
    void OnDisable() override;

    bool DrawPose(Vector3& position, Quaternion& rotation) const override;

  private:
    friend struct InterpolationSteps;
    // The pose when the frame began, and before and after the last physics step.
    Vector3 frameStartPosition_, fromPosition_, toPosition_;
    Quaternion frameStartRotation_, fromRotation_, toRotation_;
    bool stepped_ = false;
    bool steppedThisFrame_ = false;
};

}  // namespace engine
