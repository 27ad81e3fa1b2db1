/*
 * Checks the engine's maths against closed formulas, worked values and edge cases. The rotation
 * tests mostly turn a vector and compare the result, which avoids comparing quaternion components,
 * whose signs may differ for the same rotation. The curve and damping tests cover end values as
 * well as the values between, and the random test runs two equally seeded streams side by side.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {
constexpr float kTol = 1e-4f;

void ExpectNear(const Vector3& a, const Vector3& b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Rotation, ForwardOfPitchAndYawMatchesTheConvention) {
    const struct { float x, y; } cases[] = {{0, 0}, {30, 0}, {0, 90}, {-20, 45}, {60, -130}, {10, 200}};
    for (const auto& c : cases) {
        const float xr = c.x * Mathf::Deg2Rad, yr = c.y * Mathf::Deg2Rad;
        // Positive pitch tips forward down: 30 degrees of pitch and no yaw give (0, -0.5, 0.866),
        // and a yaw of 90 alone gives (1, 0, 0).
        const Vector3 expected(std::sin(yr) * std::cos(xr), -std::sin(xr), std::cos(yr) * std::cos(xr));
        ExpectNear(Quaternion::Euler(c.x, c.y, 0) * Vector3::forward(), expected);
    }
}

TEST(Rotation, EulerIsAppliedZThenXThenY) {
    const Quaternion q = Quaternion::Euler(20, 30, 40);
    // The rightmost factor acts on the vector first, so this product turns about z, then x, then
    // y.
    const Quaternion composed =
        Quaternion::Euler(0, 30, 0) * Quaternion::Euler(20, 0, 0) * Quaternion::Euler(0, 0, 40);
    const Vector3 v(0.3f, -0.5f, 0.8f);
    ExpectNear(q * v, composed * v);
}

TEST(Rotation, EulerAnglesReadBackInZeroTo360) {
    EXPECT_NEAR(Quaternion::Euler(0, -75, 0).eulerAngles().y, 285.0f, 1e-3f);
    const struct {
        Vector3 in, out;
    } cases[] = {{{0, 0, 0}, {0, 0, 0}},
                 {{-10, 0, 0}, {350, 0, 0}},
                 {{20, 30, 40}, {20, 30, 40}},
                 {{-45, -90, -10}, {315, 270, 350}},
                 {{0, 360, 0}, {0, 0, 0}}};
    for (const auto& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            // Compare as angles so 359.9999 and 0 agree.
            EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.out[i]), 0.0f, 1e-2f) << "axis " << i;
        }
    }
}

TEST(Rotation, LookRotationPointsForwardWithWorldUp) {
    const Vector3 dir = Vector3(1, 0.5f, 2).normalized();
    const Quaternion q = Quaternion::LookRotation(dir);
    ExpectNear(q * Vector3::forward(), dir);
    // With no vertical part in the right axis, the rotation has no roll.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), Vector3::up()), 0.0f, kTol);
}

TEST(Rotation, SlerpAndAngleAxis) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
    ExpectNear(Quaternion::Slerp(a, b, 0.5f) * Vector3::forward(),
               Quaternion::AngleAxis(45, Vector3::up()) * Vector3::forward());
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
}

TEST(Mathf, HelpersAtTheirEdges) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
    // Equal ends would divide by zero; the result is 0 instead.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    // The fraction is clamped to 1, so 1.5 yields the upper end and not 15.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::up(), Vector3::right()), 90.0f);
    ExpectNear(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0});
    EXPECT_EQ(Vector3(0, 0, 0).normalized(), Vector3::zero());
}

TEST(Mathf, SmoothDampReachesItsTargetWithoutOvershoot) {
    float value = 0.0f, velocity = 0.0f;
    float maxSeen = 0.0f;
    for (int i = 0; i < 600; ++i) {
        // velocity is passed by reference and carries the speed from one step to the next, so it
        // must outlive the loop body. The 600 steps cover 10 seconds, over 30 smoothing times of
        // 0.3.
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        maxSeen = std::max(maxSeen, value);
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_LE(maxSeen, 10.0f);

    Vector3 pos, vel;
    for (int i = 0; i < 600; ++i)
        pos = Vector3::SmoothDamp(pos, {5, -3, 8}, vel, 0.5f, Mathf::Infinity, 1.0f / 60.0f);
    ExpectNear(pos, {5, -3, 8}, 1e-3f);
}

TEST(AnimationCurve, HermiteBetweenKeysAndConstantBeyond) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(linear.Evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(-5.0f), 0.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(9.0f), 4.0f);

    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3t^2 - 2t^3

    // Three keys, unsorted on input; a peak at 1 with a flat tangent.
    const AnimationCurve peak{{2, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 0, 0}};
    EXPECT_FLOAT_EQ(peak.Evaluate(1.0f), 1.0f);
    // Halfway between the key (1, 1) and the key (2, 0), flat tangents add nothing, so the value
    // is the mean, 0.5.
    EXPECT_NEAR(peak.Evaluate(1.5f), 0.5f, 1e-6f);
    EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
}

TEST(Random, SeededStreamsRepeatAndStayInRange) {
    RandomStream a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        // The integer range leaves out its upper end, so 6 is the largest value allowed here; the
        // float check below accepts its upper end.
        const int n = a.Range(3, 7);
        EXPECT_EQ(n, b.Range(3, 7));
        EXPECT_GE(n, 3);
        EXPECT_LT(n, 7);
        const float f = a.Range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        EXPECT_LE(a.InsideUnitCircle().sqrMagnitude(), 1.0f + 1e-6f);
        // Both streams must draw the same number of values; without this call b would fall behind
        // a and the next comparisons would fail.
        b.InsideUnitCircle();
    }
    EXPECT_EQ(a.Range(5, 5), 5);
}
