#pragma once
// Tweens: a value of an object moved from where it is to where it should be over a duration.
//
//   Tween::LocalRotate(*marker, Vector3(0, 75, 0), 2.0f)
//       .SetEase(Ease::OutBounce)
//       .SetLoops(-1, LoopType::Yoyo)
//       .SetDelay(0.1f)
//       .OnComplete([this] { Landed(); });
//
// A tween belongs to the world of its target and advances once per frame in the Animation phase
// (see World.h), in game time unless SetUpdate(true) asks for real time. Tweens of a frame run in
// the order they were made, so of two tweens on one value the newer one writes last. A tween made
// before the Animation phase moves in that same frame; one made by a tween's callback waits for
// the next. The start value is read when the tween starts, after its delay. A destroyed target takes its
// tweens with it: they stop without completing and without callbacks.
#include <functional>
#include <memory>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class CanvasGroup;
class Component;
class GameObject;
class Graphic;
class RectTransform;
class Transform;
class TweenManager;

// Restart plays every loop from the start; Yoyo plays every second loop backwards.
enum class LoopType { Restart, Yoyo };

// Shortest turns the short way round from the rotation it starts at to the one asked for (a tween
// from -75 to 75 degrees passes 0). Beyond360 moves each Euler angle literally, so (0, 720, 0)
// spins twice.
enum class RotateMode { Shortest, Beyond360 };

// Names one tween. A handle outlives its tween safely: once the tween has ended or was killed,
// every call does nothing and isActive() is false. Setters return the handle so they chain.
class TweenHandle {
  public:
    TweenHandle() = default;

    // Easing by kind (default Ease::OutQuad) or by a designer curve, stretched so its first and
    // last keys meet the tween's start and end.
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetEase(const AnimationCurve& curve);
    // `loops` plays in all; -1 loops for ever. 0 and 1 both mean a single play.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(float seconds);
    // True: advance in real time, unaffected by the time scale (slow motion, a paused game).
    TweenHandle& SetUpdate(bool realTime);
    // Ties a tween made by Tween::To to an object: Kill(object) stops it and destroying the
    // object ends it.
    TweenHandle& SetTarget(Component& target);
    TweenHandle& SetTarget(GameObject& target);
    // Called once, when the last loop ends (or on Complete()). Never for an infinite tween left
    // running.
    TweenHandle& OnComplete(std::function<void()> callback);
    // Called at the end of every loop.
    TweenHandle& OnStepComplete(std::function<void()> callback);

    // Stops the tween. Without `complete` the value stays where it is now; with it the value jumps
    // to where the last loop ends and OnComplete runs.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    // Made and not yet ended or killed (a paused or delayed tween is active).
    bool isActive() const;
    bool isPlaying() const;
    int completedLoops() const;

  private:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, std::shared_ptr<const LifeToken> life, unsigned slot,
                unsigned generation)
        : manager_(manager), life_(std::move(life)), slot_(slot), generation_(generation) {}
    struct TweenRecord* Record() const;

    TweenManager* manager_ = nullptr;
    std::shared_ptr<const LifeToken> life_;  // the manager's, so a handle never reaches a dead world
    unsigned slot_ = 0;
    unsigned generation_ = 0;
};

namespace Tween {

// World position, and local position.
TweenHandle Move(Transform& target, const Vector3& endValue, float duration);
TweenHandle LocalMove(Transform& target, const Vector3& endValue, float duration);

// World rotation, and local rotation, to Euler angles in degrees.
TweenHandle Rotate(Transform& target, const Vector3& endEuler, float duration,
                   RotateMode mode = RotateMode::Shortest);
TweenHandle LocalRotate(Transform& target, const Vector3& endEuler, float duration,
                        RotateMode mode = RotateMode::Shortest);
// To a rotation, the short way round.
TweenHandle Rotate(Transform& target, const Quaternion& endValue, float duration);

// Scale is the transform's local scale (the world scale follows from the parents); ScaleX/Y/Z
// move one axis and leave the others free for other tweens.
TweenHandle Scale(Transform& target, const Vector3& endValue, float duration);
TweenHandle Scale(Transform& target, float uniformEndValue, float duration);
TweenHandle ScaleX(Transform& target, float endValue, float duration);
TweenHandle ScaleY(Transform& target, float endValue, float duration);
TweenHandle ScaleZ(Transform& target, float endValue, float duration);

// A UI element's anchored position, and one axis of it.
TweenHandle AnchorPos(RectTransform& target, const Vector2& endValue, float duration);
TweenHandle AnchorPosX(RectTransform& target, float endValue, float duration);
TweenHandle AnchorPosY(RectTransform& target, float endValue, float duration);

// The alpha of a UI group, or of one element's colour.
TweenHandle Fade(CanvasGroup& target, float endAlpha, float duration);
TweenHandle Fade(Graphic& target, float endAlpha, float duration);

// Any value through a getter and a setter. Made in the current world; SetTarget ties it to an
// object.
TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
               float duration);
TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, const Vector2& endValue,
               float duration);
TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& endValue,
               float duration);
TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& endValue,
               float duration);

// Stops the tweens of a target (for an object: its own and those of its components), without
// completing them unless asked. Returns how many were stopped.
int Kill(const Component& target, bool complete = false);
int Kill(const GameObject& target, bool complete = false);
// Whether the target (or, for an object, one of its components) has an active tween.
bool IsTweening(const Component& target);
bool IsTweening(const GameObject& target);

}  // namespace Tween

}  // namespace engine
