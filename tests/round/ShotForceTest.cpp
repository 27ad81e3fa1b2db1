// The launch vector from the grade, the upgrades and the level bonus, and the debug override.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/data/GameDataManager.h"
#include "game/round/GameManager.h"
#include "game/round/PowerLogicScript.h"
#include "tests/support/game/RoundControllerFixture.h"

namespace {

// Makes a parameter with a single row for level 1. The row's other fields keep their defaults, so
// at level 1 the initial value comes through unchanged: 30 is logged as strength 30.
ParameterDataContainer Parameter(ParameterType type, float value, float intialStrength = 0.0f) {
    ParameterDataContainer p;
    p._ParameterType = type;
    p._InitialParameterValue = value;
    p.intialStrength = intialStrength;
    LevelValuePercentageContainer row;
    row._LevelID = 1;
    p._LevelValuePercentageContainerList = {row};
    return p;
}

class ShotForceTest : public RoundControllerFixture {
  protected:
    void SetUp() override {
        RoundControllerFixture::SetUp();
        engine::GameObject* go = gm->gameObject();  // the pieces are wired by hand; nothing wakes
        data = go->AddComponent<GameDataManager>();
        power = go->AddComponent<PowerLogicScript>();
        gm->_GameDataManager = data;
        data->_powerLogicScript = power;
        // With this single row the extra percent is half the closeness: 50 gives 25 percent and
        // 100 gives 50.
        power->_StrengthPercentageCoantainerList = {{"all", 0, 100, 0, 50}};
        auto table = std::make_shared<GameDataScriptable>();
        // The base force is 40: 30 from strength plus the 10 that the speed parameter carries as
        // its own strength. The speed value of -20 is the launch pitch in degrees, and bounce 35
        // ends up as 0.35.
        table->_ParameterDataContainer = {
            Parameter(ParameterType::STRENGTH, 30), Parameter(ParameterType::SPEED, -20, 10),
            Parameter(ParameterType::BOUNCE, 35), Parameter(ParameterType::OFFLINE, 5)};
        table->_LevelWiseBonusContainer = {{"one", 1, 0, 0}};
        data->gameDataScriptable = table;
        data->ballPhysicsValueContainer._MinYRot = -30;
        data->ballPhysicsValueContainer._MaxYRot = 30;
    }

    // Degrees from straight ahead (+z), positive to the right (+x). The factor turns radians into
    // degrees.
    static float Yaw(const engine::Vector3& f) { return std::atan2(f.x, f.z) * 57.29578f; }
    // The sign is flipped so that an upward force has a negative pitch, the way the speed
    // parameter states it.
    static float Pitch(const engine::Vector3& f) {
        return -std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * 57.29578f;
    }

    engine::ScopedLogCapture log;
    GameDataManager* data = nullptr;
    PowerLogicScript* power = nullptr;
};

TEST_F(ShotForceTest, AGoodTapAimsByItsPlaceOnTheSweepAndPitchesBySpeed) {
    gm->_IsPerfectShot = false;
    gm->finalrot = -37.5f;
    gm->finalTapPerc = 0.25f;
    gm->_FinalTapPercIn0to100 = 50.0f;
    const engine::Vector3 f = gm->GetForceVector();
    // A quarter of the way along the 60 degree range from -30 gives a yaw of -15.
    EXPECT_NEAR(Yaw(f), -30.0f + 0.25f * 60.0f, 1e-3f);
    EXPECT_NEAR(Pitch(f), -20.0f, 1e-3f);  // negative pitch: upwards
    EXPECT_GT(f.y, 0.0f);
    // Closeness 50 adds 25 percent to the base of 40, which makes the 50 that the log line
    // reports.
    EXPECT_NEAR(f.magnitude(), 1.25f * (30 + 10), 1e-3f);
    EXPECT_FLOAT_EQ(gm->_CurrBallBounce, 0.35f);
    EXPECT_TRUE(log.Contains("strength is:- 30"));
    EXPECT_TRUE(log.Contains("speedstregth is:- 10"));
    EXPECT_TRUE(log.Contains("Final Speed is:- -20 Final Strength is :- 50Final Bounce is 35"));

    gm->finalTapPerc = 0.0f;
    EXPECT_NEAR(Yaw(gm->GetForceVector()), -30.0f, 1e-3f);
}

TEST_F(ShotForceTest, APerfectTapFliesStraightAndTheLevelBonusAddsOn) {
    gm->_IsPerfectShot = true;
    gm->finalrot = 0.0f;
    gm->finalTapPerc = 0.5f;
    gm->_FinalTapPercIn0to100 = 100.0f;
    // The lower yaw limit is moved to 10, so a shot that still used the limits would swing visibly
    // to the right.
    data->ballPhysicsValueContainer._MinYRot = 10;  // limits do not matter to a perfect tap
    engine::Vector3 f = gm->GetForceVector();
    EXPECT_NEAR(f.x, 0.0f, 1e-5f);
    EXPECT_NEAR(f.magnitude(), 1.5f * 40, 1e-3f);

    data->userModel.mainLevel = 2;
    // The bonus multiplies what the tap earned and does not add to its percent: 1.5 times 1.1 is
    // 1.65, so the force is 66 and not 64.
    data->gameDataScriptable->_LevelWiseBonusContainer.push_back({"two", 2, 10, 0});
    f = gm->GetForceVector();
    EXPECT_NEAR(f.magnitude(), 1.65f * 40, 1e-3f);

    gm->finalrot = 11.0f;  // still perfect: a hair to the right
    // A perfect tap turns by its marker angle divided by 375, so 11 gives only about 0.03 degrees.
    EXPECT_NEAR(Yaw(gm->GetForceVector()), 11.0f / 375.0f, 1e-4f);
}

TEST_F(ShotForceTest, MissingRowsCountAsZeroAndTheDebugForceOverridesQuietly) {
    // With no bonus row and closeness 0, both extras are 0 percent and the plain 40 is left.
    data->gameDataScriptable->_LevelWiseBonusContainer.clear();
    gm->_IsPerfectShot = true;
    gm->_FinalTapPercIn0to100 = 0.0f;
    EXPECT_NEAR(gm->GetForceVector().magnitude(), 40.0f, 1e-3f);
    EXPECT_TRUE(log.Contains("Returning Default 0"));

    // The normal path would overwrite this with 0.35, so finding 0.9 at the end shows that the
    // debug force leaves the bounce alone.
    gm->_CurrBallBounce = 0.9f;
    gm->_UseMydebugForce = true;
    gm->_YAnlgePerc = 100;  // yaw at the right limit
    // The angle percents run between the limits: 0 gives the lowest pitch, -40, and 100 gives the
    // highest yaw, 30. The speed is used directly as the length of the force.
    gm->_XAnglePerc = 0;
    gm->_Speed = 12;
    data->ballPhysicsValueContainer._MinXRot = -40;
    data->ballPhysicsValueContainer._MaxXRot = 0;
    const engine::Vector3 f = gm->GetForceVector();
    EXPECT_NEAR(f.magnitude(), 12.0f, 1e-4f);
    EXPECT_NEAR(Yaw(f), 30.0f, 1e-3f);
    EXPECT_NEAR(Pitch(f), -40.0f, 1e-3f);
    EXPECT_FLOAT_EQ(gm->_CurrBallBounce, 0.9f);
}

}  // namespace
