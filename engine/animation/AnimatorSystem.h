#pragma once
// The world's animators, advanced once per frame in the Animation phase, after the tweens.
// Animators join while enabled; game code does not use this directly.
#include "engine/scene/PhaseHook.h"
#include "engine/scene/World.h"

namespace engine {

class Animator;

class AnimatorSystem final : public Service {
  public:
    explicit AnimatorSystem(World& world);
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    void Add(Animator& animator);
    void Remove(const Animator& animator);
    void Advance(float gameDelta, float realDelta);
    int count() const;

  private:
    World& world_;
    PhaseHook hook_;
    MemberList<Animator> animators_;
};

}  // namespace engine
