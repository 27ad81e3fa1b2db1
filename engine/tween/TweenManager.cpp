/*
 * Runs the tweens of one world: it stores each as a record in a slot, moves its value on once a
 * frame and retires it when it ends. A new record waits in the active list until Advance, called
 * by the phase hook, uses up its delay, has Start capture the starting value, and then has ApplyAt
 * ease the progress and write the result. Values travel as Vector4 whatever the property, so one
 * path serves them all. Ending or killing a tween only marks its record and bumps its generation,
 * which makes old handles stale; the slot stays listed until the sweep that closes Advance frees
 * it.
 */
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <utility>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

Vector4 FromQuaternion(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion ToQuaternion(const Vector4& v) {
    return {v.x, v.y, v.z, v.w};
}
Vector4 FromVector3(const Vector3& v) {
    return {v.x, v.y, v.z, 0.0f};
}

// These two kinds get the sign flip in Start and the slerp in ApplyAt. The Euler kinds are left
// out, so their angles are blended number by number and a full turn survives.
bool IsQuaternionKind(TweenProperty p) {
    return p == TweenProperty::Rotation || p == TweenProperty::LocalRotation;
}

// Maps t from 0..1 onto the curve's own key range: with keys from 1 to 3 seconds, t = 0.25 samples
// the curve at 1.5. Without a curve the ease kind decides.
float EaseOf(const TweenRecord& r, float t) {
    if (!r.curve) return Evaluate(r.ease, t);
    if (t <= 0.0f) return r.curve->Evaluate(r.curve->startTime());
    if (t >= 1.0f) return r.curve->Evaluate(r.curve->endTime());
    return r.curve->Evaluate(r.curve->startTime() + (r.curve->endTime() - r.curve->startTime()) * t);
}

// Yoyo plays every second loop backwards.
bool Backwards(const TweenRecord& r, int loop) {
    // Loops are counted from 0, so loops 1, 3, 5 are the backward ones.
    return r.loopType == LoopType::Yoyo && (loop % 2) == 1;
}

}  // namespace

TweenManager::TweenManager(World& world)
    : world_(world), hook_(world, FramePhase::Animation, [this] {
          const TimeState& t = world_.time();
          Advance(t.deltaTime, t.unscaledDeltaTime);
      }) {}

TweenManager::~TweenManager() {
    life_->alive = false;
}

TweenHandle TweenManager::Create(TweenProperty property, const Object* target, const GameObject* targetObject,
                                 Transform* transform, const Vector4& endValue, float duration) {
    unsigned slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<unsigned>(records_.size());
        records_.emplace_back();
        // Every record may end or run at once: the lists of them grow only when the records do.
        if (freeSlots_.capacity() < records_.size()) freeSlots_.reserve(2 * records_.size());
        // Reserving ahead means that neither Kill nor the sweep in Advance has to allocate for
        // these lists.
        if (active_.capacity() < records_.size()) active_.reserve(2 * records_.size());
    }
    TweenRecord& r = records_[slot];
    // The count carries on from the slot's previous tween across the reset below, so a handle to
    // that tween cannot match the new one. A first use gets 1, which a default-made handle,
    // holding 0, never equals.
    const unsigned generation = r.generation + 1;
    r = TweenRecord{};
    r.generation = generation;
    r.inUse = true;
    r.property = property;
    r.target = target;
    r.targetObject = targetObject;
    // Without a target the token stays null, and TargetGone then answers false for the whole life
    // of the tween.
    r.targetLife = target ? target->lifeToken() : nullptr;
    r.transform = transform;
    r.endValue = endValue;
    // Negative and NaN durations also fail the test and become 0; such a tween reaches its end
    // value in the first advance after its delay.
    r.duration = duration > 0.0f ? duration : 0.0f;
    active_.push_back(slot);
    return TweenHandle(this, life_, slot, generation);
}

// Gives null for a slot out of range, a record no longer in use or a generation that has moved on,
// which is how a stale handle is recognised.
TweenRecord* TweenManager::Find(unsigned slot, unsigned generation) {
    if (slot >= records_.size()) return nullptr;
    TweenRecord& r = records_[slot];
    return r.inUse && r.generation == generation ? &r : nullptr;
}

Vector4 TweenManager::Read(const TweenRecord& r) const {
    Transform* t = r.transform;
    switch (r.property) {
        case TweenProperty::Position:
            return FromVector3(t->position());
        case TweenProperty::LocalPosition:
            return FromVector3(t->localPosition());
        case TweenProperty::Rotation:
            return FromQuaternion(t->rotation());
        case TweenProperty::LocalRotation:
            return FromQuaternion(t->localRotation());
        case TweenProperty::EulerAngles:
            return FromVector3(t->eulerAngles());
        case TweenProperty::LocalEulerAngles:
            return FromVector3(t->localEulerAngles());
        case TweenProperty::LocalScale:
            return FromVector3(t->localScale());
        case TweenProperty::LocalScaleAxis:
            return {t->localScale()[r.axis], 0, 0, 0};
        case TweenProperty::AnchorPos: {
            const Vector2 a = static_cast<RectTransform*>(t)->anchoredPosition();
            return {a.x, a.y, 0, 0};
        }
        case TweenProperty::AnchorPosAxis:
            return {static_cast<RectTransform*>(t)->anchoredPosition()[r.axis], 0, 0, 0};
        case TweenProperty::Custom:
            return r.getter ? r.getter() : Vector4{};
    }
    return {};
}

void TweenManager::Write(TweenRecord& r, const Vector4& v) {
    Transform* t = r.transform;
    switch (r.property) {
        case TweenProperty::Position:
            t->SetPosition(v.xyz());
            return;
        case TweenProperty::LocalPosition:
            t->SetLocalPosition(v.xyz());
            return;
        case TweenProperty::Rotation:
            t->SetRotation(ToQuaternion(v));
            return;
        case TweenProperty::LocalRotation:
            t->SetLocalRotation(ToQuaternion(v));
            return;
        case TweenProperty::EulerAngles:
            t->SetEulerAngles(v.xyz());
            return;
        case TweenProperty::LocalEulerAngles:
            t->SetLocalEulerAngles(v.xyz());
            return;
        case TweenProperty::LocalScale:
            t->SetLocalScale(v.xyz());
            return;
        // The scale is read afresh and only one axis replaced, so tweens on the other axes can run
        // side by side without undoing each other.
        case TweenProperty::LocalScaleAxis: {
            Vector3 s = t->localScale();
            s[r.axis] = v.x;
            t->SetLocalScale(s);
            return;
        }
        case TweenProperty::AnchorPos:
            static_cast<RectTransform*>(t)->SetAnchoredPosition({v.x, v.y});
            return;
        case TweenProperty::AnchorPosAxis: {
            auto* rt = static_cast<RectTransform*>(t);
            Vector2 a = rt->anchoredPosition();
            a[r.axis] = v.x;
            rt->SetAnchoredPosition(a);
            return;
        }
        case TweenProperty::Custom:
            if (r.setter) r.setter(v);
            return;
    }
}

// For a quaternion kind, from (0, 0, 0, 1) with an asked end of (0, 0, 0, -1) gives a dot product
// of -1, so the end is negated and the tween stays still.
void TweenManager::Start(TweenRecord& r) {
    r.started = true;
    r.from = Read(r);
    r.to = r.endValue;
    // Of q and -q (the same rotation) take the one nearer the start, so the turn is the short one.
    if (IsQuaternionKind(r.property) && Vector4::Dot(r.from, r.to) < 0.0f) r.to = r.to * -1.0f;
}

void TweenManager::ApplyAt(TweenRecord& r, float progress) {
    // Relies on completedLoops still being the index of the loop being played, so callers write a
    // loop's end before they count it.
    if (Backwards(r, r.completedLoops)) progress = 1.0f - progress;
    // The ends are written exactly, not as a + (b - a) * 1.
    if (progress <= 0.0f) {
        Write(r, r.from);
        return;
    }
    // A curve is excluded because its last key need not have the value 1; it is sampled at its end
    // time instead.
    if (progress >= 1.0f && !r.curve) {
        Write(r, r.to);
        return;
    }
    const float e = EaseOf(r, progress);
    if (IsQuaternionKind(r.property)) {
        // Unclamped, so an eased value beyond 1 turns past the end rather than sticking there.
        Write(r, FromQuaternion(Quaternion::SlerpUnclamped(ToQuaternion(r.from), ToQuaternion(r.to), e)));
        return;
    }
    Write(r, r.from + (r.to - r.from) * e);
}

// Either way the record keeps its place in the active list, and its slot cannot be reused before
// the next sweep. A vanished target turns a completing kill into a plain one, since there is
// nothing left to write to.
void TweenManager::Kill(TweenRecord& r, bool complete) {
    if (!r.inUse) return;
    if (!complete || TargetGone(r)) {
        r.inUse = false;
        ++r.generation;
        return;
    }
    if (!r.started) Start(r);
    // The end of the last loop; for an endless tween, the end of the loop it is in.
    if (r.loops > 0) r.completedLoops = r.loops - 1;
    ApplyAt(r, 1.0f);
    if (r.loops > 0) r.completedLoops = r.loops;
    // The callback is taken out and the record retired before it runs, so it finds the handle
    // inactive, and a second Kill from inside it does nothing.
    std::function<void()> done = std::move(r.onComplete);
    r.inUse = false;
    ++r.generation;
    if (done) done();
}

int TweenManager::KillTargets(const Object* target, bool matchObject, bool complete) {
    int count = 0;
    // Completion callbacks may make tweens; those are not this call's business.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenRecord& r = records_[active_[i]];
        if (!r.inUse || !r.target) continue;
        if (r.target == target || (matchObject && r.targetObject == target)) {
            // Targets are compared by address alone, so a record whose target has died is passed
            // over: a newer object could occupy the same address.
            if (TargetGone(r)) continue;
            Kill(r, complete);
            ++count;
        }
    }
    return count;
}

bool TweenManager::HasTweens(const Object* target, bool matchObject) const {
    for (unsigned slot : active_) {
        const TweenRecord& r = records_[slot];
        if (!r.inUse || !r.target || TargetGone(r)) continue;
        if (r.target == target || (matchObject && r.targetObject == target)) return true;
    }
    return false;
}

void TweenManager::Advance(float gameDelta, float realDelta) {
    // Fixed before any callback runs, so tweens made during the pass wait for the next frame.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned slot = active_[i];
        TweenRecord& r = records_[slot];
        if (!r.inUse || r.paused) continue;
        if (TargetGone(r)) {
            Kill(r, false);
            continue;
        }
        float dt = r.realTime ? realDelta : gameDelta;
        if (r.delayLeft > 0.0f) {
            r.delayLeft -= dt;
            if (r.delayLeft > 0.0f) continue;
            // The part of the frame beyond the delay goes to the tween: 0.1 s left and a step of
            // 0.25 s leave 0.15 s to play.
            dt = -r.delayLeft;
            r.delayLeft = 0.0f;
        }
        if (!r.started) Start(r);
        r.elapsed += dt;
        const unsigned generation = r.generation;
        bool ended = false;
        // A long frame may cross several loop ends; each one counts.
        while (r.elapsed >= r.duration) {
            // Settled before the step callback, so a loop count changed in there cannot alter how
            // this loop ends. Zero loops counts as one, and a negative count is never last.
            const bool last = r.loops >= 0 && r.completedLoops + 1 >= (r.loops > 0 ? r.loops : 1);
            ApplyAt(r, 1.0f);
            r.elapsed -= r.duration;
            ++r.completedLoops;
            if (r.onStepComplete) {
                // Moved out while it runs (a move does not allocate), so the callback may replace itself.
                std::function<void()> step = std::move(r.onStepComplete);
                // A moved-from function has an unspecified state; clearing it makes the later test
                // for a replacement reliable.
                r.onStepComplete = nullptr;
                step();
                // The callback may have killed this very tween, in which case nothing more may be
                // written or called for it.
                if (!r.inUse || r.generation != generation) break;
                if (!r.onStepComplete) r.onStepComplete = std::move(step);
            }
            if (last) {
                ended = true;
                break;
            }
            if (r.duration <= 0.0f) {
                r.elapsed = 0.0f;
                break;  // an endless zero-length tween loops once a frame, not for ever
            }
        }
        if (!r.inUse || r.generation != generation) continue;
        if (ended) {
            std::function<void()> done = std::move(r.onComplete);
            r.inUse = false;
            ++r.generation;
            if (done) done();
            continue;
        }
        if (r.duration > 0.0f) ApplyAt(r, r.elapsed / r.duration);
    }
    // Drop ended tweens, keeping the order; tweens made during this pass follow.
    size_t write = 0;
    // Compacts in place: slots 4, 7, 2 with 7 ended become 4, 2, and 7 goes to the free list.
    for (size_t i = 0; i < active_.size(); ++i) {
        const unsigned slot = active_[i];
        if (records_[slot].inUse) {
            active_[write++] = slot;
        } else {
            records_[slot].getter = nullptr;
            records_[slot].setter = nullptr;
            records_[slot].onStepComplete = nullptr;
            records_[slot].curve.reset();
            records_[slot].targetLife.reset();
            freeSlots_.push_back(slot);
        }
    }
    active_.resize(write);
}

}  // namespace engine
