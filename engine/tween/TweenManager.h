#pragma once
// The world's tweens. Made on first use; advances every tween once per frame in the Animation
// phase. Game code uses the Tween:: functions; this is the machinery under them.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Vector4.h"
#include "engine/scene/Object.h"
#include "engine/scene/PhaseHook.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace engine {

// What a tween writes. Values travel as Vector4 (x alone for a float, xyzw as a quaternion for the
// shortest-rotation kinds).
enum class TweenProperty : uint8_t {
    Position,
    LocalPosition,
    Rotation,       // shortest, quaternion
    LocalRotation,  // shortest, quaternion
    EulerAngles,    // literal Euler angles
    LocalEulerAngles,
    LocalScale,
    LocalScaleAxis,
    AnchorPos,  // the transform is a RectTransform
    AnchorPosAxis,
    Custom,  // getter and setter
};

struct TweenRecord {
    unsigned generation = 0;
    bool inUse = false;
    bool started = false;
    bool paused = false;
    bool realTime = false;
    TweenProperty property = TweenProperty::Custom;
    int axis = 0;

    // The target and the object it belongs to; empty life token for an untargeted tween.
    const Object* target = nullptr;
    const GameObject* targetObject = nullptr;
    std::shared_ptr<const LifeToken> targetLife;
    Transform* transform = nullptr;

    Vector4 endValue;  // as asked for
    Vector4 from;      // read when the tween starts
    Vector4 to;        // endValue made ready (shortest turn, ...)

    float duration = 0.0f;
    float delayLeft = 0.0f;
    float elapsed = 0.0f;  // within the current loop
    int loops = 1;         // -1 for ever
    int completedLoops = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::shared_ptr<const AnimationCurve> curve;

    std::function<Vector4()> getter;
    std::function<void(const Vector4&)> setter;
    std::function<void()> onComplete;
    std::function<void()> onStepComplete;
};

class TweenManager final : public Service {
  public:
    explicit TweenManager(World& world);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // A new tween, started at the next advance. The caller fills the record through the handle.
    TweenHandle Create(TweenProperty property, const Object* target, const GameObject* targetObject,
                       Transform* transform, const Vector4& endValue, float duration);
    TweenRecord* Find(unsigned slot, unsigned generation);
    TweenRecord* Find(const TweenHandle& h) { return Find(h.slot_, h.generation_); }

    // Moves every tween on by this frame's game or real time. Called by the Animation phase.
    void Advance(float gameDelta, float realDelta);

    void Kill(TweenRecord& r, bool complete);
    int KillTargets(const Object* target, bool matchObject, bool complete);
    bool HasTweens(const Object* target, bool matchObject) const;
    int activeCount() const { return static_cast<int>(active_.size()); }

  private:
    void Start(TweenRecord& r);
    // Writes the value at `progress` (0..1) of the current loop.
    void ApplyAt(TweenRecord& r, float progress);
    void Write(TweenRecord& r, const Vector4& value);
    Vector4 Read(const TweenRecord& r) const;
    void Release(unsigned slot);
    static bool TargetGone(const TweenRecord& r) { return r.targetLife && !r.targetLife->alive; }

    World& world_;
    PhaseHook hook_;
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
    // A deque keeps records in place while callbacks make new tweens mid-frame.
    std::deque<TweenRecord> records_;
    std::vector<unsigned> freeSlots_;
    std::vector<unsigned> active_;  // slots in the order their tweens were made
};

}  // namespace engine
