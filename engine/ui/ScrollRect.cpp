/*
 * Moves a content rectangle under a view by dragging, gliding and normalized positions. Bounds
 * measures both in the view's space; CalculateOffset derives from it the shift that closes a gap
 * at either end, which dragging, gliding and springing back rely on. OnBeginDrag records where
 * pointer and content started, and OnDrag places the content from that record. LateUpdate samples
 * the speed during a drag and spends it after release. Moves made here raise onValueChanged once
 * the content has its new place.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// How far a drag past the end actually moves: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    // Also avoids dividing by 0 below. In a view of 1000, a pull of 100 past the end shows as
    // about 52 and a pull of 1000 as about 355; the result stays below the view's size.
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

RectTransform* ScrollRect::content() const {
    return content_.get();
}
void ScrollRect::SetContent(RectTransform* r) {
    content_ = r;
}
RectTransform* ScrollRect::viewport() const {
    // With no viewport held, the scroll rect's own rectangle is the view.
    if (RectTransform* v = viewport_.get()) return v;
    return GetRectTransform(this);
}
void ScrollRect::SetViewport(RectTransform* r) {
    viewport_ = r;
}

void ScrollRect::Bounds(Vector2& contentMin, Vector2& contentMax, Vector2& viewMin, Vector2& viewMax) const {
    const RectTransform* view = viewport();
    const RectTransform* c = content_.get();
    const Rect vr = view ? view->rect() : Rect();
    viewMin = vr.min();
    viewMax = vr.max();
    // Equal bounds leave nothing to scroll, so callers need no case of their own for missing
    // content.
    if (!c || !view) {
        contentMin = viewMin;
        contentMax = viewMax;
        return;
    }
    // Read every frame while the view is up, but the content moves only while scrolled.
    if (BoundsCacheHolds(c, view, vr)) {
        contentMin = bounds_.contentMin;
        contentMax = bounds_.contentMax;
        return;
    }
    // Content under the view (the usual case) is brought into the view's space through the local
    // transforms between them, with no inverse: a view scaled flat while its panel opens would
    // otherwise read as the identity and throw the content off.
    std::array<Vector3, 4> corners = c->GetLocalCorners();
    Matrix4x4 toView = Matrix4x4::identity();
    const Transform* t = c;
    // Each parent's matrix goes on the left, so a corner passes through the content's own
    // transform first. The walk ends with t at the view, or at null when the content is not below
    // it.
    for (; t && t != view; t = t->parent())
        toView = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()) * toView;
    if (t != view) {
        corners = c->GetWorldCorners();
        toView = view->worldToLocalMatrix();
    }
    contentMin = Vector2(Mathf::Infinity, Mathf::Infinity);
    contentMax = Vector2(-Mathf::Infinity, -Mathf::Infinity);
    for (const Vector3& corner : corners) {
        const Vector3 p = toView.MultiplyPoint3x4(corner);
        contentMin = Vector2(std::min(contentMin.x, p.x), std::min(contentMin.y, p.y));
        contentMax = Vector2(std::max(contentMax.x, p.x), std::max(contentMax.y, p.y));
    }
    // Content smaller than the view counts as filling it, around its pivot.
    const Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = (viewMax[axis] - viewMin[axis]) - (contentMax[axis] - contentMin[axis]);
        if (excess > 0.0f) {
            // In a view 600 high, content of 200 with its pivot at the top has an excess of 400,
            // all added below: it counts as hanging from the top edge and rests there.
            contentMin[axis] -= excess * pivot[axis];
            contentMax[axis] += excess * (1.0f - pivot[axis]);
        }
    }
    bounds_.contentMin = contentMin;
    bounds_.contentMax = contentMax;
    if (t == view)
        KeepBounds(c, view, vr);
    else
        bounds_.valid = false;  // through world matrices: anything above may have moved
}

bool ScrollRect::BoundsCacheHolds(const RectTransform* c, const RectTransform* view, const Rect& vr) const {
    const BoundsCache& k = bounds_;
    // The structure is compared before the chain is touched, because the kept pointers are good
    // only while the hierarchy is unchanged.
    if (!k.valid || k.structure != GameObject::structureVersion() || k.content != c || k.view != view ||
        !SameRect(k.viewRect, vr) || !SameRect(k.contentRect, c->rect()) || k.pivot.x != c->pivot().x ||
        k.pivot.y != c->pivot().y)
        return false;
    // The structure is unchanged, so the chain still ends at the view; only local poses may differ.
    for (int i = 0; i < k.chainLength; ++i)
        if (k.chain[i]->version() != k.versions[i]) return false;
    return true;
}

void ScrollRect::KeepBounds(const RectTransform* c, const RectTransform* view, const Rect& vr) const {
    BoundsCache& k = bounds_;
    // Cleared first, so that the return for a deep chain leaves the cache off instead of half
    // filled.
    k.valid = false;
    int n = 0;
    for (const Transform* t = c; t != view; t = t->parent()) {
        // Tested before the write, which keeps n inside the arrays.
        if (n == kKeptChain) return;  // deep content: computed afresh each time
        k.chain[n] = t;
        k.versions[n] = t->version();
        ++n;
    }
    k.chainLength = n;
    k.structure = GameObject::structureVersion();
    k.content = c;
    k.view = view;
    k.viewRect = vr;
    k.contentRect = c->rect();
    k.pivot = c->pivot();
    k.valid = true;
}

// The shift that brings the content back to the view's edge after a move by delta; 0 while it
// covers the view. With a view of 0..100 and content of 0..300, a delta of 20 opens a gap on the
// left and gives -20, and a delta of -250 opens one on the right and gives 50. Bounds makes the
// content at least as large as the view, so only one end can be open at a time.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vector2 cmin, cmax, vmin, vmax;
    Bounds(cmin, cmax, vmin, vmax);
    if (horizontal_) {
        const float minOffset = vmin.x - (cmin.x + delta.x);
        const float maxOffset = vmax.x - (cmax.x + delta.x);
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        const float minOffset = vmin.y - (cmin.y + delta.y);
        const float maxOffset = vmax.y - (cmax.y + delta.y);
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content_.get();
    if (!c) return;
    const Vector2 now = c->anchoredPosition();
    // An axis that does not scroll keeps its present place, whatever the caller computed for it.
    if (!horizontal_) p.x = now.x;
    if (!vertical_) p.y = now.y;
    // A step that moves nothing raises no event.
    if (p.x == now.x && p.y == now.y) return;
    c->SetAnchoredPosition(p);
    onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 cmin, cmax, vmin, vmax;
    Bounds(cmin, cmax, vmin, vmax);
    Vector2 n;
    for (int axis = 0; axis < 2; ++axis) {
        const float contentSize = cmax[axis] - cmin[axis];
        const float viewSize = vmax[axis] - vmin[axis];
        // Content that fits leaves no range to divide by, so the result is one end or the other.
        if (contentSize <= viewSize + 1e-4f)
            n[axis] = vmin[axis] > cmin[axis] + 1e-4f ? 1.0f : 0.0f;
        else
            n[axis] = (vmin[axis] - cmin[axis]) / (contentSize - viewSize);
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedAxis(0, x);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedAxis(1, y);
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
    RectTransform* c = content_.get();
    if (!c) return;
    Vector2 cmin, cmax, vmin, vmax;
    Bounds(cmin, cmax, vmin, vmax);
    const float hidden = (cmax[axis] - cmin[axis]) - (vmax[axis] - vmin[axis]);
    // The inverse of normalizedPosition: with 400 hidden and the view starting at 0, a value of
    // 0.75 puts the content's lower edge at -300. The value is not clamped here.
    const float target = vmin[axis] - value * hidden;
    Vector2 pos = c->anchoredPosition();
    const float next = pos[axis] + target - cmin[axis];
    if (std::fabs(next - pos[axis]) > 0.01f) {
        pos[axis] = next;
        c->SetAnchoredPosition(pos);
        onValueChanged.Invoke(normalizedPosition());
    }
    // Stops a glide on this axis, which would otherwise carry the content away from the position
    // just set; done even when no move was needed.
    velocity_[axis] = 0.0f;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // A press alone stops a running glide, before it is known whether a drag follows.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* view = viewport();
    if (!content_ || !view) return;
    if (!view->ScreenPointToLocalPoint(data.position, pointerStartLocal_)) return;
    contentStartPosition_ = content_->anchoredPosition();
    // Set last, so a start that failed above does not begin a drag.
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* view = viewport();
    if (!dragging_ || !content_ || !view) return;
    Vector2 local;
    if (!view->ScreenPointToLocalPoint(data.position, local)) return;
    // Measured from the start of the drag, not from the last event, so rounding and the rubber
    // effect do not build up. The pointer is taken in the view's space, which stays put while the
    // content moves.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    // Bounds sees the content where it is now, so the delta is taken from its present position.
    const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    // The offset has just put the content back at the edge; an elastic one is then let out again
    // by the damped amount. A drag 100 past the end of a 1000 wide view leaves it about 52 past.
    if (movementType_ == MovementType::Elastic) {
        Vector2 cmin, cmax, vmin, vmax;
        Bounds(cmin, cmax, vmin, vmax);
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, vmax.x - vmin.x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, vmax.y - vmin.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    // Without this, the first drag frame after enabling could read a move made in between as
    // speed.
    hasPrev_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    const float dt = world().time().unscaledDeltaTime;
    const Vector2 offset = CalculateOffset(Vector2::zero());
    if (!dragging_ && dt > 0.0f && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType_ == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                // The current velocity goes in as the starting speed, so content thrown past the
                // end runs on before it swings back. The lower limit keeps the smoothing time
                // above 0.
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                                   std::max(elasticity_, 1e-4f), Mathf::Infinity, dt);
                // Small speeds are cut to 0 so that the motion comes to rest and this block stops
                // running.
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                velocity_[axis] = speed;
            } else if (inertia_) {
                // The rate is the share of the speed left after one second, whatever the frame
                // rate: at 0.25, two steps of half a second take 1000 to 500 and then to 250.
                velocity_[axis] *= std::pow(decelerationRate_, dt);
                if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        // A clamped glide may overshoot within one step, so the new position is pulled back to the
        // edge before it is applied.
        if (movementType_ == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && hasPrev_ && dt > 0.0f) {
        const Vector2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends towards the newest speed so that one uneven frame does not decide the throw. With
        // a dt of 0.02 the weight is 0.2: from rest, a steady 1000 reads as 200, then 360.
        velocity_ = Vector2::Lerp(velocity_, fresh, std::min(dt * 10.0f, 1.0f));
    }
    // Recorded when idle too, so the first frame of a drag measures from where the content was one
    // frame earlier.
    prevPosition_ = c->anchoredPosition();
    hasPrev_ = true;
}

}  // namespace engine
