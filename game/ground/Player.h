#pragma once
// A test vehicle for the streaming ground: drives along its forward axis at the speed slider's
// value and turns to the rotation slider's yaw. It goes back to where it started whenever the
// ground is rebuilt. It does not drive the streaming.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/World.h"

namespace engine {
class Slider;
}

class Player : public engine::Component {
  public:
    engine::Ref<engine::Slider> speed;
    // Yaw in degrees.
    engine::Ref<engine::Slider> rotation;

    engine::Vector3 orgPos;
    engine::Quaternion orgRot;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

  private:
    void OnGridInit();
};
