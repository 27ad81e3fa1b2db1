/*
 * Checks curves built from anchor points: how their length is measured, how a parameter from 0 to
 * 1 is divided among the segments by length, and how handles shape a segment. Each test adds
 * anchors in order to a curve in the fixture's world and then samples it. Expected points are
 * worked out by hand or taken from the static Cubic and Quadratic functions.
 */
#include <gtest/gtest.h>

#include "engine/curves/BezierCurve.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

class BezierFixture : public ::testing::Test {
  protected:
    BezierCurve& MakeCurve() { return *world.CreateGameObject("curve")->AddComponent<BezierCurve>(); }
    World world;
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(BezierFixture, TwoStraightSegmentsShareTheRangeByLength) {
    BezierCurve& c = MakeCurve();
    c.AddPoint({0, 0, 0});
    c.AddPoint({10, 0, 0});
    c.AddPoint({10, 0, 30});
    EXPECT_NEAR(c.length(), 40.0f, 1e-4f);
    struct Case {
        float t;
        Vector3 point;
    };
    // Lengths of 10 and 30 give the first segment the range 0 to 0.25. So t = 0.5 lies (0.5 -
    // 0.25) / 0.75 = 1/3 along the second, at z = 10. Values outside 0..1 stay at the ends.
    const Case cases[] = {
        {-1.0f, {0, 0, 0}},  {0.0f, {0, 0, 0}},         {0.125f, {5, 0, 0}}, {0.25f, {10, 0, 0}},
        {0.5f, {10, 0, 10}}, {0.999f, {10, 0, 29.96f}}, {1.0f, {10, 0, 30}}, {2.0f, {10, 0, 30}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.t);
        ExpectNear(c.GetPointAt(k.t), k.point, 1e-3f);
    }
}

TEST_F(BezierFixture, HandlesMakeSegmentsCubicOrQuadratic) {
    BezierCurve& c = MakeCurve();
    BezierPoint* a = c.AddPoint({0, 0, 0});
    BezierPoint* b = c.AddPoint({0, 0, 20});
    BezierPoint* d = c.AddPoint({0, 0, 25});
    // Handles are offsets from their own anchor: the one on b, (0, 6, 0), becomes the control
    // point (0, 6, 20).
    a->handleOut = Vector3(0, 6, 0);
    b->handleIn = Vector3(0, 6, 0);
    d->handleIn = Vector3(4, 0, 0);  // second segment: quadratic through the one set handle
    const float l1 = BezierCurve::ApproximateLength(*a, *b);
    const float l2 = BezierCurve::ApproximateLength(*b, *d);
    EXPECT_GT(l1, 20.0f);  // the bulge lengthens it
    // Middle of the first segment in parameter: the cubic's midpoint, 3/4 of the handle height.
    const float share1 = l1 / (l1 + l2);
    ExpectNear(c.GetPointAt(share1 * 0.5f),
               BezierCurve::Cubic({0, 0, 0}, {0, 6, 0}, {0, 6, 20}, {0, 0, 20}, 0.5f));
    ExpectNear(c.GetPointAt(share1 * 0.5f), {0, 4.5f, 10});
    ExpectNear(c.GetPointAt(share1 + (1.0f - share1) * 0.5f),
               BezierCurve::Quadratic({0, 0, 20}, {4, 0, 25}, {0, 0, 25}, 0.5f));
}

TEST_F(BezierFixture, DegenerateCurves) {
    BezierCurve& c = MakeCurve();
    c.transform()->SetPosition({1, 2, 3});
    ExpectNear(c.GetPointAt(0.5f), {1, 2, 3});  // no anchors
    c.AddPoint({4, 4, 4});
    c.AddPoint({4, 4, 4});
    ExpectNear(c.GetPointAt(0.5f), {4, 4, 4});  // no length
    EXPECT_EQ(c.pointCount(), 2);
}

// The measured length is kept between calls and follows whatever changes the curve: an anchor
// moved, a handle set, the curve's parent scaled, an anchor added.
TEST_F(BezierFixture, KeptLengthFollowsEveryChange) {
    GameObject* holder = world.CreateGameObject("holder");
    auto* curve = world.CreateGameObject("curve", holder->transform())->AddComponent<BezierCurve>();
    curve->AddPoint({0, 0, 0});
    BezierPoint* end = curve->AddPoint({10, 0, 0});
    // Each reading stores a length, so the next check passes only if the change in between was
    // noticed.
    EXPECT_NEAR(curve->length(), 10.0f, 1e-4f);
    end->SetPosition({20, 0, 0});
    EXPECT_NEAR(curve->length(), 20.0f, 1e-4f);
    ExpectNear(curve->GetPointAt(0.5f), {10, 0, 0});
    end->handleIn = Vector3(0, 0, 10);
    EXPECT_GT(curve->length(), 20.5f);
    end->handleIn = Vector3();
    holder->transform()->SetLocalScale({2, 2, 2});
    EXPECT_NEAR(curve->length(), 40.0f, 1e-3f);
    // The point is given in world space. The doubled scale has put the previous end at (40, 0, 0),
    // so this segment adds 30 to the 40.
    curve->AddPoint({40, 0, 30});
    EXPECT_NEAR(curve->length(), 70.0f, 1e-3f);
    ExpectNear(curve->GetPointAt(40.0f / 70.0f), {40, 0, 0}, 1e-3f);
}
