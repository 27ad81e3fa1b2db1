/*
 * Evaluates and measures a path whose anchors are the BezierPoint children of the curve's
 * transform, looked up in child order on every call. GetPointAt asks length() to bring the cached
 * segment lengths up to date, then walks the segments, spending t as a share of the total. The
 * cache is guarded by a snapshot of transforms, versions, points and handles, so an unchanged
 * curve costs a comparison rather than a resampling. Const methods write that cache, so two
 * threads must not query one curve at once.
 */
#include "engine/curves/BezierCurve.h"

#include <algorithm>
#include <cstring>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Calls fn(a, b) for every segment in order; stops early when fn returns true.
template <typename Fn>
void ForEachSegment(const Transform& curve, Fn&& fn) {
    const BezierPoint* previous = nullptr;
    for (Transform* child : curve.children()) {
        const BezierPoint* p = child->gameObject()->GetComponent<BezierPoint>();
        // A child without a BezierPoint does not break the chain: anchor, plain child, anchor
        // still gives one segment.
        if (!p) continue;
        if (previous && fn(*previous, *p)) return;
        previous = p;
    }
}

const BezierPoint* FirstPoint(const Transform& curve) {
    for (Transform* child : curve.children())
        if (const BezierPoint* p = child->gameObject()->GetComponent<BezierPoint>()) return p;
    return nullptr;
}

const BezierPoint* LastPoint(const Transform& curve) {
    const auto& children = curve.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (const BezierPoint* p = (*it)->gameObject()->GetComponent<BezierPoint>()) return p;
    return nullptr;
}

}  // namespace

void BezierCurve::GetPoints(std::vector<BezierPoint*>& out) const {
    out.clear();
    for (Transform* child : transform()->children())
        if (BezierPoint* p = child->gameObject()->GetComponent<BezierPoint>()) out.push_back(p);
}

std::vector<BezierPoint*> BezierCurve::points() const {
    std::vector<BezierPoint*> out;
    GetPoints(out);
    return out;
}

int BezierCurve::pointCount() const {
    int n = 0;
    for (Transform* child : transform()->children())
        if (child->gameObject()->GetComponent<BezierPoint>()) ++n;
    return n;
}

// The name uses the anchor count from before the call, so a curve with two anchors gains "Point2";
// after a removal a name can repeat.
BezierPoint* BezierCurve::AddPoint(const Vector3& worldPosition) {
    GameObject* go = world().CreateGameObject("Point" + std::to_string(pointCount()), transform());
    go->transform()->SetPosition(worldPosition);
    return go->AddComponent<BezierPoint>();
}

Vector3 BezierCurve::Cubic(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                           float t) {
    const float u = 1.0f - t;
    // The weights sum to 1 for any t; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

Vector3 BezierCurve::Quadratic(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}

Vector3 BezierCurve::SegmentPoint(const BezierPoint& a, const BezierPoint& b, float t) {
    const bool out = a.hasHandleOut();
    const bool in = b.hasHandleIn();
    if (out && in) return Cubic(a.position(), a.globalHandleOut(), b.globalHandleIn(), b.position(), t);
    if (out) return Quadratic(a.position(), a.globalHandleOut(), b.position(), t);
    if (in) return Quadratic(a.position(), b.globalHandleIn(), b.position(), t);
    return Vector3::LerpUnclamped(a.position(), b.position(), t);
}

// Chords cut across bends, so apart from rounding the sum never exceeds the true length, and more
// chords bring it closer.
float BezierCurve::ApproximateLength(const BezierPoint& a, const BezierPoint& b, int chords) {
    if (chords < 1) chords = 1;
    float total = 0.0f;
    Vector3 last = SegmentPoint(a, b, 0.0f);
    for (int i = 1; i <= chords; ++i) {
        const Vector3 next = SegmentPoint(a, b, static_cast<float>(i) / static_cast<float>(chords));
        total += Vector3::Distance(last, next);
        last = next;
    }
    return total;
}

void BezierCurve::Measure() const {
    scratch_.clear();
    // Anchors are measured in world space, so the curve's own transform and each ancestor belong
    // to the snapshot.
    for (const Transform* t = transform(); t; t = t->parent())
        scratch_.push_back({t, t->version(), nullptr, {}, {}});
    for (Transform* child : transform()->children()) {
        const BezierPoint* p = child->gameObject()->GetComponent<BezierPoint>();
        // Children without a point are recorded too, with a null point, so giving one a
        // BezierPoint later counts as a change.
        scratch_.push_back(
            {child, child->version(), p, p ? p->handleIn : Vector3(), p ? p->handleOut : Vector3()});
    }
    // Handles bit for bit: Vector3's == forgives small differences.
    auto sameBits = [](const Vector3& a, const Vector3& b) {
        return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
    };
    auto same = [&](const Seen& a, const Seen& b) {
        return a.transform == b.transform && a.version == b.version && a.point == b.point &&
               sameBits(a.handleIn, b.handleIn) && sameBits(a.handleOut, b.handleOut);
    };
    // With both ends given, std::equal also compares the sizes, so an added or removed child
    // forces a new measurement.
    if (measured_ && std::equal(scratch_.begin(), scratch_.end(), seen_.begin(), seen_.end(), same)) return;
    seen_.swap(scratch_);
    lengths_.clear();
    total_ = 0.0f;
    ForEachSegment(*transform(), [&](const BezierPoint& a, const BezierPoint& b) {
        // Stored in visiting order; GetPointAt indexes lengths_ by counting the same walk, so both
        // must use ForEachSegment.
        lengths_.push_back(ApproximateLength(a, b));
        total_ += lengths_.back();
        return false;
    });
    measured_ = true;
}

float BezierCurve::length() const {
    Measure();
    return total_;
}

Vector3 BezierCurve::GetPointAt(float t) const {
    const BezierPoint* first = FirstPoint(*transform());
    if (!first) return transform()->position();
    if (t <= 0.0f) return first->position();
    const BezierPoint* last = LastPoint(*transform());
    if (t >= 1.0f) return last->position();
    // This call also refreshes lengths_, so it has to come before the walk below reads them.
    const float total = length();
    // One anchor, or several in the same place, give no length to divide by.
    if (total <= 0.0f) return first->position();

    float before = 0.0f;
    Vector3 point = last->position();  // if rounding leaves t past every share, the end
    size_t segment = 0;
    ForEachSegment(*transform(), [&](const BezierPoint& a, const BezierPoint& b) {
        const float share = lengths_[segment++] / total;
        // With lengths 30 and 10 the shares are 0.75 and 0.25; t = 0.9 passes the first and lands
        // in the second at (0.9 - 0.75) / 0.25 = 0.6. A segment of no length can't pass this test,
        // since before is at most t here, so the division never meets a zero share.
        if (before + share > t) {
            point = SegmentPoint(a, b, (t - before) / share);
            return true;
        }
        before += share;
        return false;
    });
    return point;
}

}  // namespace engine
