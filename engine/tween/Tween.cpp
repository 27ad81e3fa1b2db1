/*
 * Creates tweens and gives callers handles to adjust, pause or end them. A maker packs its end
 * value into a Vector4 and has a world's TweenManager create a record, either for a transform
 * property or with a getter and setter pair. The handle holds no tween settings itself: each call
 * looks the record up again and does nothing, or reports an idle result, once it is gone. Setters
 * return the handle so that calls can be chained. Killing and querying by target go straight to
 * the manager of the target's world.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Handle.

TweenRecord* TweenHandle::Record() const {
    // The life token is checked before manager_ is touched, so a handle kept past that life
    // returns null instead of following an old pointer.
    if (!manager_ || !life_ || !life_->alive) return nullptr;
    return manager_->Find(slot_, generation_);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenRecord* r = Record()) {
        r->ease = ease;
        // Drops a curve set earlier, so it does not linger beside the newly named ease. The curve
        // overload leaves the ease field as it was.
        r->curve.reset();
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
    // The record gets its own copy, so the caller's curve may change or go away afterwards.
    if (TweenRecord* r = Record()) r->curve = std::make_shared<const AnimationCurve>(curve);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (TweenRecord* r = Record()) {
        // Any negative count is stored as -1 and zero as a single run: -5 becomes -1, 0 becomes 1,
        // 3 stays 3.
        r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        r->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Once the tween has started, a new delay is silently ignored; negative delays become zero.
    if (TweenRecord* r = Record(); r && !r->started) r->delayLeft = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool realTime) {
    if (TweenRecord* r = Record()) r->realTime = realTime;
    return *this;
}

TweenHandle& TweenHandle::SetTarget(Component& target) {
    if (TweenRecord* r = Record()) {
        r->target = &target;
        r->targetObject = target.gameObject();
        // The raw pointers are stored together with the target's life token, and all three must
        // change together, or the token would speak for a different object.
        r->targetLife = target.lifeToken();
    }
    return *this;
}

TweenHandle& TweenHandle::SetTarget(GameObject& target) {
    if (TweenRecord* r = Record()) {
        r->target = &target;
        r->targetObject = &target;
        r->targetLife = target.lifeToken();
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    // Replaces any callback set before; a record keeps one.
    if (TweenRecord* r = Record()) r->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnStepComplete(std::function<void()> callback) {
    if (TweenRecord* r = Record()) r->onStepComplete = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (TweenRecord* r = Record()) manager_->Kill(*r, complete);
}

void TweenHandle::Pause() {
    if (TweenRecord* r = Record()) r->paused = true;
}

void TweenHandle::Play() {
    if (TweenRecord* r = Record()) r->paused = false;
}

bool TweenHandle::isActive() const {
    return Record() != nullptr;
}

bool TweenHandle::isPlaying() const {
    const TweenRecord* r = Record();
    // Only the pause flag is looked at, so a tween still waiting out its delay counts as playing.
    return r && !r->paused;
}

int TweenHandle::completedLoops() const {
    const TweenRecord* r = Record();
    // Zero also stands for a tween that is gone; isActive tells the two apart.
    return r ? r->completedLoops : 0;
}

// Makers.

namespace {

Vector4 V4(const Vector3& v) {
    return {v.x, v.y, v.z, 0.0f};
}
Vector4 V4(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

// Uses the component's own world, not the current one, so a tween runs where its target lives.
TweenManager& ManagerOf(const Component& c) {
    return c.world().GetService<TweenManager>();
}

TweenHandle OnTransform(Transform& t, TweenProperty property, const Vector4& end, float duration) {
    return ManagerOf(t).Create(property, &t, t.gameObject(), &t, end, duration);
}

TweenHandle OnAxis(Transform& t, int axis, float end, float duration,
                   TweenProperty property = TweenProperty::LocalScaleAxis) {
    TweenManager& m = ManagerOf(t);
    TweenHandle h = m.Create(property, &t, t.gameObject(), &t, {end, 0, 0, 0}, duration);
    // Create returns only a handle, so the record is fetched again to set the axis. The end value
    // sits in x whatever the axis: ScaleY to 2 stores {2, 0, 0, 0} with axis 1.
    m.Find(h)->axis = axis;
    return h;
}

TweenHandle Accessors(World* w, std::function<Vector4()> get, std::function<void(const Vector4&)> set,
                      const Vector4& end, float duration) {
    // Without a world the caller gets an empty handle and a logged error, and no tween is made.
    if (!w) {
        Debug::LogError("Tween::To needs a world to run in");
        return {};
    }
    TweenManager& m = w->GetService<TweenManager>();
    TweenHandle h = m.Create(TweenProperty::Custom, nullptr, nullptr, nullptr, end, duration);
    // The record is created without a target; the accessors must be filled in before the handle
    // goes out, as they are its only link to the animated value.
    TweenRecord* r = m.Find(h);
    r->getter = std::move(get);
    r->setter = std::move(set);
    return h;
}

}  // namespace

namespace Tween {

TweenHandle Move(Transform& target, const Vector3& endValue, float duration) {
    return OnTransform(target, TweenProperty::Position, V4(endValue), duration);
}

TweenHandle LocalMove(Transform& target, const Vector3& endValue, float duration) {
    return OnTransform(target, TweenProperty::LocalPosition, V4(endValue), duration);
}

TweenHandle Rotate(Transform& target, const Vector3& endEuler, float duration, RotateMode mode) {
    // Beyond360 tweens the angles themselves, so an end of 720 degrees stays two full turns. The
    // other path tweens orientations, where 720 degrees is the same as 0 and the extra turns are
    // lost.
    if (mode == RotateMode::Beyond360)
        return OnTransform(target, TweenProperty::EulerAngles, V4(endEuler), duration);
    return OnTransform(target, TweenProperty::Rotation, V4(Quaternion::Euler(endEuler)), duration);
}

TweenHandle LocalRotate(Transform& target, const Vector3& endEuler, float duration, RotateMode mode) {
    if (mode == RotateMode::Beyond360)
        return OnTransform(target, TweenProperty::LocalEulerAngles, V4(endEuler), duration);
    return OnTransform(target, TweenProperty::LocalRotation, V4(Quaternion::Euler(endEuler)), duration);
}

TweenHandle Rotate(Transform& target, const Quaternion& endValue, float duration) {
    // A caller's quaternion may have any length, so it is brought to unit length before being
    // stored as the end.
    return OnTransform(target, TweenProperty::Rotation, V4(endValue.normalized()), duration);
}

TweenHandle Scale(Transform& target, const Vector3& endValue, float duration) {
    return OnTransform(target, TweenProperty::LocalScale, V4(endValue), duration);
}

TweenHandle Scale(Transform& target, float uniformEndValue, float duration) {
    return Scale(target, Vector3(uniformEndValue, uniformEndValue, uniformEndValue), duration);
}

TweenHandle ScaleX(Transform& target, float endValue, float duration) {
    return OnAxis(target, 0, endValue, duration);
}
TweenHandle ScaleY(Transform& target, float endValue, float duration) {
    return OnAxis(target, 1, endValue, duration);
}
TweenHandle ScaleZ(Transform& target, float endValue, float duration) {
    return OnAxis(target, 2, endValue, duration);
}

TweenHandle AnchorPos(RectTransform& target, const Vector2& endValue, float duration) {
    return OnTransform(target, TweenProperty::AnchorPos, {endValue.x, endValue.y, 0, 0}, duration);
}

TweenHandle AnchorPosX(RectTransform& target, float endValue, float duration) {
    return OnAxis(target, 0, endValue, duration, TweenProperty::AnchorPosAxis);
}

TweenHandle AnchorPosY(RectTransform& target, float endValue, float duration) {
    return OnAxis(target, 1, endValue, duration, TweenProperty::AnchorPosAxis);
}

TweenHandle Fade(CanvasGroup& target, float endAlpha, float duration) {
    // The accessors capture a bare pointer. SetTarget below records the group and its life token,
    // which also lets Kill and IsTweening be asked about it.
    CanvasGroup* g = &target;
    return Accessors(
               &target.world(), [g] { return Vector4(g->alpha(), 0, 0, 0); },
               [g](const Vector4& v) { g->SetAlpha(v.x); }, {endAlpha, 0, 0, 0}, duration)
        .SetTarget(target);
}

TweenHandle Fade(Graphic& target, float endAlpha, float duration) {
    Graphic* g = &target;
    return Accessors(
               &target.world(), [g] { return Vector4(g->color().a, 0, 0, 0); },
               [g](const Vector4& v) { g->SetAlpha(v.x); }, {endAlpha, 0, 0, 0}, duration)
        .SetTarget(target);
}

// Runs in the current world and has no target. Whatever the two functions refer to must outlive
// the tween, and the tween can be found by target only after SetTarget is called on the handle.
TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
               float duration) {
    return Accessors(
        World::Current(), [g = std::move(getter)] { return Vector4(g(), 0, 0, 0); },
        [s = std::move(setter)](const Vector4& v) { s(v.x); }, {endValue, 0, 0, 0}, duration);
}

TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, const Vector2& endValue,
               float duration) {
    return Accessors(
        World::Current(),
        [g = std::move(getter)] {
            const Vector2 v = g();
            return Vector4(v.x, v.y, 0, 0);
        },
        [s = std::move(setter)](const Vector4& v) { s(Vector2(v.x, v.y)); }, {endValue.x, endValue.y, 0, 0},
        duration);
}

TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& endValue,
               float duration) {
    return Accessors(
        World::Current(), [g = std::move(getter)] { return V4(g()); },
        [s = std::move(setter)](const Vector4& v) { s(v.xyz()); }, V4(endValue), duration);
}

TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& endValue,
               float duration) {
    return Accessors(
        World::Current(),
        [g = std::move(getter)] {
            const Color c = g();
            // Channels travel as x, y, z, w in the order r, g, b, a; the setter and the end value
            // below must keep that order.
            return Vector4(c.r, c.g, c.b, c.a);
        },
        [s = std::move(setter)](const Vector4& v) { s(Color(v.x, v.y, v.z, v.w)); },
        {endValue.r, endValue.g, endValue.b, endValue.a}, duration);
}

int Kill(const Component& target, bool complete) {
    TweenManager* m = target.world().FindService<TweenManager>();
    // A world without a tween manager has nothing to kill, so the count is 0. The false says the
    // address is a component's; the GameObject overload passes true.
    return m ? m->KillTargets(&target, false, complete) : 0;
}

int Kill(const GameObject& target, bool complete) {
    TweenManager* m = target.world().FindService<TweenManager>();
    return m ? m->KillTargets(&target, true, complete) : 0;
}

bool IsTweening(const Component& target) {
    const TweenManager* m = target.world().FindService<TweenManager>();
    return m && m->HasTweens(&target, false);
}

bool IsTweening(const GameObject& target) {
    const TweenManager* m = target.world().FindService<TweenManager>();
    // The flag must match the one Kill passes for the same kind of target, or the two would
    // disagree about which tweens belong to it.
    return m && m->HasTweens(&target, true);
}

}  // namespace Tween

}  // namespace engine
