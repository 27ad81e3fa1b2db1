/*
 * Poses its own object at a chosen fraction of a clip while isDebug is set, and passes the tuned
 * speed to the Animator, if there is one, when it is not.
 */
#include "game/round/AnimationEditor.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "game/round/LogText.h"

namespace {
// To two decimals, halves to even.
float Round2(float v) {
    // Assumes the default rounding mode: 0.125 scales to 12.5, goes to the even 12 and comes back
    // as 0.12.
    return std::nearbyint(v * 100.0f) / 100.0f;
}
}  // namespace

bool AnimationEditor::IsAngleAvailabe(float angle_, float min_, float max_) {
    // With min 350 and max 10, 355 and 5 pass but 180 does not; the ends themselves are excluded
    // here, unlike in the plain range below.
    if (min_ > max_) return angle_ > min_ || angle_ < max_;
    return min_ <= angle_ && angle_ <= max_;
}

void AnimationEditor::Update() {
    if (isDebug && _AnimationClip) {
        duration = animNormalizeTime * _AnimationClip->averageDuration();
        _AnimationClip->SampleAnimation(*gameObject(), duration);
        const float ratio = Round2(static_cast<float>(frameNumber) / durationWhereTorach) /
                            Round2(_AnimationClip->frameRate());
        engine::Debug::LogError("r2/r1 " + LogNumber(ratio));
    }
    if (cachepos && _LocalPoint) {
        const engine::Vector3 worldOffset =
            transform()->rotation() * _LocalPoint->transform()->localPosition();
        static_cast<void>(worldOffset);
        engine::Debug::LogError("(Input.GetKeyDown(KeyCode.Space) ");
    }
    if (!isDebug) {
        if (auto* animator = GetComponent<engine::Animator>()) animator->SetSpeed(animNormalizeSpeed);
    }
}
