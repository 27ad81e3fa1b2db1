#pragma once
// A stand-alone flight model: a fixed-step integrator with gravity, linear drag, a flat ground at
// y = 0, restitution and ground friction. It can fly its own body kinematically from a velocity it
// is given, and it can predict a trajectory into a reusable table.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}

struct TrajctoryContainer {
    engine::Vector3 pos;
    float time = 0.0f;
};

class ZPXBallPhysics : public engine::Component {
  public:
    static constexpr int kTableSize = 1000;

    // Raised after each integrated step of the component's own body: velocity, then position.
    static inline engine::Event<engine::Vector3, engine::Vector3> OnBallPhysicsUpdateEvent;

    // Indices of the last prediction, shared by every instance.
    static inline int FIRST_BOUNCE_INDEX = -1;
    static inline int SECOND_BOUNCE_INDEX = -1;
    static inline int BOUNDRY_INDEX = -1;
    static inline int MAX_CHECKINDEX = -1;

    // Settings.
    bool _IsKinematic = false;
    float _Radius = 0.1f;
    float _Friction = 0.2f;
    float _COR = 0.45f;
    float _Drag = 0.2f;

    engine::Ref<engine::Rigidbody> rb;
    std::vector<TrajctoryContainer> _MainShotTrajctoryContainer;
    int Max_ChkIndex = 0;

    const engine::Vector3& Velocity() const { return mVelocity; }
    // A velocity of squared length above 0.1 starts the flight.
    void SetVelocity(const engine::Vector3& v) { mVelocity = v; }
    void SetDrag(float drag_) { _OrgDrag = drag_; }

    // One step with drag; updates vel_ in place and returns the next position.
    engine::Vector3 CalculateNewPoswithDrag(const engine::Vector3& currpos_, engine::Vector3& vel_,
                                            const engine::Vector3& gravity, float drag) const;
    // One drag-free step.
    engine::Vector3 CalculateNewPos(const engine::Vector3& currpos_, engine::Vector3& vel_,
                                    const engine::Vector3& gravity) const;
    void GetBallTeajctory(const engine::Vector3& startPos_, const engine::Vector3& Velocity_,
                          float startTime_);
    bool IsMaxMeterReached() const;
    float GetDistance(int count_) const;

    void Awake() override;
    void FixedUpdate() override;

  private:
    engine::Vector3 mVelocity;
    float _OrgDrag = 0.2f;
    float mDelataTime = 0.02f;
};
