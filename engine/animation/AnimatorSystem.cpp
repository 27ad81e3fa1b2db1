#include "engine/animation/AnimatorSystem.h"

#include "engine/animation/Animator.h"
#include "engine/tween/TweenManager.h"

namespace engine {

AnimatorSystem::AnimatorSystem(World& world) : world_(world) {
    // Made first, so its hook runs first: animated poses win over tweens of the same value.
    world_.GetService<TweenManager>();
    hook_.Add(world_, FramePhase::Animation, [this] {
        const TimeState& t = world_.time();
        Advance(t.deltaTime, t.unscaledDeltaTime);
    });
}

void AnimatorSystem::Add(Animator& animator) {
    animators_.Add(animator);
}

void AnimatorSystem::Remove(const Animator& animator) {
    animators_.Remove(animator);
}

int AnimatorSystem::count() const {
    return animators_.count();
}

void AnimatorSystem::Advance(float gameDelta, float realDelta) {
    // Animators enabled by an event during the pass wait for the next frame.
    animators_.ForEach([&](Animator& a) { a.Advance(a.unscaledTime ? realDelta : gameDelta); });
}

}  // namespace engine
