#pragma once
// An authoring aid for the swing: poses its object at a fraction of a clip and reports the clip's
// frame ratio, so the contact fraction can be read off. Nothing in the game depends on it.
#include <cstdint>

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class AnimationEditor : public engine::Component {
  public:
    float animNormalizeTime = 0.0f;
    float animNormalizeSpeed = 0.0f;
    engine::AnimationClipPtr _AnimationClip;
    bool isDebug = true;
    float duration = 0.0f;
    int32_t frameNumber = 0;
    float durationWhereTorach = 0.0f;
    bool cachepos = false;
    engine::Ref<engine::GameObject> _LocalPoint;

    // Whether `angle_` lies in min_..max_; a range with min_ > max_ wraps through 0.
    static bool IsAngleAvailabe(float angle_, float min_, float max_);

    void Update() override;
};
