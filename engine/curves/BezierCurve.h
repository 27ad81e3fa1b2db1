#pragma once
// A path drawn with anchors (child objects carrying a BezierPoint, in child order) and their
// handles. A segment runs from one anchor to the next: cubic when the first anchor's out handle
// and the second's in handle are both set, quadratic through the one that is set, straight when
// neither is.
//
// The point at t walks the segments by length: each segment's share of 0..1 is its approximate
// length (the sum of 10 chords over it) over the whole curve's, and within a segment the Bezier
// parameter runs uniformly. t <= 0 is the first anchor, t >= 1 the last. The segments' lengths are
// kept until an anchor, a handle, the anchor list or a transform above moves, so walking the curve
// every frame does not measure it every frame.
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/curves/BezierPoint.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform;

class BezierCurve : public Component {
  public:
    static constexpr int kChords = 10;

    // The anchors, in order. Anchors are read from the children on every call, so moving,
    // adding or removing them takes effect at once.
    std::vector<BezierPoint*> points() const;
    void GetPoints(std::vector<BezierPoint*>& out) const;
    int pointCount() const;
    // A new anchor at a world position, as the last child.
    BezierPoint* AddPoint(const Vector3& worldPosition);

    // The point at parameter t (see above). The origin of this object without anchors; the one
    // anchor's position with one; the first anchor's when the curve has no length.
    Vector3 GetPointAt(float t) const;
    // Sum of the segments' approximate lengths.
    float length() const;

    // The segment from a to b at parameter t in [0, 1], by the handles set.
    static Vector3 SegmentPoint(const BezierPoint& a, const BezierPoint& b, float t);
    static float ApproximateLength(const BezierPoint& a, const BezierPoint& b, int chords = kChords);
    static Vector3 Cubic(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t);
    static Vector3 Quadratic(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t);

  private:
    // What the lengths were measured from: the transforms above the curve and every child.
    struct Seen {
        const Transform* transform;
        unsigned version;
        const BezierPoint* point;
        Vector3 handleIn, handleOut;
    };
    void Measure() const;  // brings lengths_ up to date

    mutable std::vector<Seen> seen_;
    mutable std::vector<Seen> scratch_;
    mutable std::vector<float> lengths_;  // per segment, in order
    mutable float total_ = 0.0f;
    mutable bool measured_ = false;
};

}  // namespace engine
