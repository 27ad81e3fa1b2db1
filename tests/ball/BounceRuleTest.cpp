/*
 * Checks the bounce and rolling friction formulas as plain functions, without a physics world. A
 * bounce is reflected about the contact normal and, if it is fast and steep enough, scaled by the
 * surface values. The angle helpers that judge steepness are tested separately.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/ball/BounceRule.h"
#include "tests/support/game/ShippedDesign.h"

using engine::Vector3;

namespace {

// The surface rows of the game's own design file.
const GameDataScriptable& DesignData() {
    static const std::shared_ptr<GameDataScriptable> data = LoadShippedDesign();
    static const GameDataScriptable none;  // no rows: every test fails on its missing row
    return data ? *data : none;
}

}  // namespace

TEST(BounceRule, SteepFastHitsAreReflectedAndScaledBySurface) {
    for (const ObjectType type : {ObjectType::GROUND, ObjectType::ROAD}) {
        const PhysicsValueContainer* s = DesignData().GetPhysicsValueContainer(type);
        // A fatal check, because the row is dereferenced on the next lines.
        ASSERT_NE(s, nullptr);
        SCOPED_TRACE(s->name);
        const BounceOutcome out =
            ApplyBounceRule(Vector3(2, -20, 30), Vector3::up(), 0.35f, s->bounce, s->energyLoss);
        ASSERT_TRUE(out.applied);
        EXPECT_EQ(out.reflected, Vector3(2 * s->energyLoss, 20 * 0.35f * s->bounce, 30 * s->energyLoss));
    }
}

TEST(BounceRule, GentleOrFlatContactsKeepTheEnginesVelocity) {
    struct Case {
        Vector3 v;
        bool applied;
    };
    // Steepness is judged before scaling. For (0, -10.5, 30) the plain reflection rises 19 degrees
    // and passes, though the scaled one, about 2.02 up and 24 forward, rises just 4.8. For (0,
    // -12, 200) the plain reflection rises 3.4 degrees and fails.
    const Case cases[] = {
        {{0, -10, 30}, false},                            // |v.y| not above 10
        {{0, -10.5f, 30}, true}, {{0, -12, 200}, false},  // elevation of the reflection under 5 degrees
        {{0, -20, -30}, true},                            // moving backwards: elevation from -Z
        {{0, 20, 0}, true},                               // straight up: 90 degrees
    };
    for (const Case& c : cases) {
        const BounceOutcome out = ApplyBounceRule(c.v, Vector3::up(), 0.35f, 0.55f, 0.8f);
        EXPECT_EQ(out.applied, c.applied) << c.v.ToString();
        if (!c.applied) {
            // A contact that is not applied still reports its reflection, so (0, -10, 30) gives
            // (0, 10, 30).
            EXPECT_EQ(out.reflected, Vector3(c.v.x, -c.v.y, c.v.z)) << "unscaled reflection";
        }
    }
}

TEST(BounceRule, ReflectionDoesNotDependOnWhichWayTheNormalPoints) {
    const Vector3 n = Vector3(0, 1, -0.3f).normalized();
    const Vector3 v(1, -25, 40);
    // The normal enters the reflection v - 2(v.n)n twice, so its sign cancels out.
    EXPECT_EQ(ApplyBounceRule(v, n, 0.35f, 1, 1).reflected, ApplyBounceRule(v, -n, 0.35f, 1, 1).reflected);
}

// Elevation is measured from the horizontal whichever way the ball flies, so forward and backward
// both give 45. The angle is measured from +Z, so backward gives 135.
TEST(BounceRule, ShotPlaneAngles) {
    EXPECT_FLOAT_EQ(ShotPlaneElevation(Vector3(0, 1, 1)), 45.0f);
    EXPECT_FLOAT_EQ(ShotPlaneElevation(Vector3(0, 1, -1)), 45.0f);
    EXPECT_FLOAT_EQ(ShotPlaneElevation(Vector3(0, 1, 0)), 90.0f);
    EXPECT_NEAR(ShotPlaneElevation(Vector3(50, 0, 10)), 0.0f, 1e-4f);  // sideways speed is ignored
    EXPECT_FLOAT_EQ(ShotPlaneAngle(Vector3(0, 1, 1)), 45.0f);
    EXPECT_FLOAT_EQ(ShotPlaneAngle(Vector3(0, 1, -1)), 135.0f);
}

TEST(RollingFriction, TakesTheSurfacesShareOfHorizontalSpeedPerSecond) {
    // 0.5 per second over 0.02 s takes 1% from x and z and leaves the vertical speed alone.
    EXPECT_EQ(ApplyRollingFriction(Vector3(10, -3, 20), 0.5f, 0.02f), Vector3(9.9f, -3, 19.8f));
    EXPECT_EQ(ApplyRollingFriction(Vector3(10, 0, 20), 0.0f, 0.02f), Vector3(10, 0, 20));
}
