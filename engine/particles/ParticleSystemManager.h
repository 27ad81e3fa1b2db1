#pragma once
// The world's particle systems, advanced once per frame in the Animation phase, after the
// animators. Systems join while enabled; game code does not use this directly.
#include <vector>

#include "engine/scene/PhaseHook.h"
#include "engine/scene/World.h"

namespace engine {

class ParticleSystem;

class ParticleSystemManager final : public Service {
  public:
    explicit ParticleSystemManager(World& world);
    ParticleSystemManager(const ParticleSystemManager&) = delete;
    ParticleSystemManager& operator=(const ParticleSystemManager&) = delete;

    void Add(ParticleSystem& system);
    void Remove(const ParticleSystem& system);
    void Advance(float gameDelta, float realDelta);
    // Enabled systems in the order they joined, for the renderer.
    const std::vector<ParticleSystem*>& systems() const { return systems_.items(); }

  private:
    static constexpr size_t kRoomForSystems = 64;

    World& world_;
    PhaseHook hook_;
    MemberList<ParticleSystem> systems_;
};

}  // namespace engine
