#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/tween/TweenManager.h"

namespace engine {

AnimatorSystem::AnimatorSystem(World& world) : world_(world) {
    // Made first, so its hook runs first: animated poses win over tweens of the same value.
    world_.GetService<TweenManager>();
    hook_ = world_.AddPhaseHook(FramePhase::Animation, [this] {
        const TimeState& t = world_.time();
        Advance(t.deltaTime, t.unscaledDeltaTime);
    });
}

AnimatorSystem::~AnimatorSystem() { world_.RemovePhaseHook(hook_); }

void AnimatorSystem::Add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimatorSystem::Remove(const Animator& animator) {
    const auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) return;
    if (advancing_)
        *it = nullptr;
    else
        animators_.erase(it);
}

int AnimatorSystem::count() const {
    return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimatorSystem::Advance(float gameDelta, float realDelta) {
    advancing_ = true;
    // Animators enabled by an event during the pass wait for the next frame.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (a) a->Advance(a->unscaledTime ? realDelta : gameDelta);
    }
    advancing_ = false;
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

}  // namespace engine
