#pragma once
// The weight of a hit: the game holds still for a moment (a hit-stop), the camera shakes as drawn
// in proportion to the shot, and the screen flashes. A perfect hit gets the full measure, a good
// (green) one a smaller one, any other none. The hold is a moment of zero time scale in real time,
// so it delays the flight without changing it; the shake and the flash only change what is drawn.
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "game/camera/CameraShake.h"

class HitImpact : public engine::Component {
  public:
    struct Strength {
        float hitStopSeconds = 0.0f;  // real time
        float trauma = 0.0f;          // camera shake for a shot of referenceSpeed
        float flashAlpha = 0.0f;      // the flash's opacity at its start
    };
    // Settings the scene fills.
    Strength perfect;
    Strength good;
    float referenceSpeed = 30.0f;  // launch speed (units a second) that gets the grade's trauma
    float maxTrauma = 1.0f;
    float flashSeconds = 0.25f;  // real time the flash fades over
    engine::Ref<CameraShake> _CameraShake;
    engine::Ref<engine::Image> _Flash;  // a full-screen picture; its colour's alpha is set here

    bool holding() const { return mHold > 0.0f; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void OnBallHit(engine::Vector3 force, engine::Vector3 position);
    void SetFlash(float alpha);

    float mHold = 0.0f;  // seconds of hold asked for; 0 when not holding
    float mHeld = 0.0f;  // real seconds of frames held so far
    long mHitFrame = -1;
    float mFlashLeft = 0.0f;
    float mFlashAlpha = 0.0f;
};
