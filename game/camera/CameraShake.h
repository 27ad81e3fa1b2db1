#pragma once
// Shakes the camera as drawn, never where it is: the pose the game and the physics read stays put,
// so a shake changes nothing that is decided. Trauma (0..1) is added by impacts and runs down by
// itself; the shake grows with its square, so a small knock barely moves the view and a big one
// jolts it. It draws on top of whatever else draws the camera (its interpolation between steps).
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class CameraShake : public engine::Component, public engine::DrawPoseSource {
  public:
    // Settings the scene fills.
    float maxOffset = 0.2f;       // metres across the view at full trauma
    float maxRollDegrees = 2.0f;  // and the tilt
    float frequency = 18.0f;      // Hz of the jitter
    float decayPerSecond = 1.8f;  // trauma lost each second (real time)

    void AddTrauma(float amount);
    float trauma() const { return mTrauma; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    bool DrawPose(engine::Vector3& position, engine::Quaternion& rotation) const override;

  private:
    const engine::DrawPoseSource* mUnder = nullptr;
    float mTrauma = 0.0f;
    float mClock = 0.0f;  // seconds of shaking, for the jitter
};
