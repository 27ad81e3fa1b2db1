#pragma once
// While its object shows (the level-up podium), the sun shines from `_stageRotation` instead, so
// the batsman presented to the camera is lit from the front; the sun turns back when it hides.
#include "engine/core/Quaternion.h"
#include "engine/scene/Component.h"

namespace engine {
class Light;
}

class StageLight : public engine::Component {
  public:
    engine::Ref<engine::Light> _sun;
    engine::Quaternion _stageRotation;

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Quaternion saved_;
    bool turned_ = false;
};
