// Grading a stopped meter angle: signed angle, percentages, perfect flag, meter and text type.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/round/GameManager.h"
#include "tests/support/game/RoundControllerFixture.h"

namespace {

// No Awake: only the grading functions are exercised.
class GradingTest : public RoundControllerFixture {
  protected:
    // The base fixture is set up first, since the marker is created in its world and handed to its
    // gm.
    void SetUp() override {
        RoundControllerFixture::SetUp();
        marker = world.CreateGameObject("Marker");
        gm->_MarkerObjeect = marker;
    }
    void SetMarker(float yDegrees) { marker->transform()->SetLocalEulerAngles({0.0f, yDegrees, 0.0f}); }

    // Captures from the start of each test, so messages logged while grading can be looked up
    // afterwards.
    engine::ScopedLogCapture log;
    engine::GameObject* marker = nullptr;
};

// A turn of -75 degrees is the same rotation as 285, so MarkerAngle has to give back the signed
// value for the left half of the sweep.
TEST_F(GradingTest, MarkerAngleWrapsAboveTheEndOfTheSweep) {
    struct Case {
        float set, expected;
    } cases[] = {{75, 75}, {-75, -75}, {0, 0}, {11, 11}, {-11, -11}, {40, 40}, {-40, -40}};
    for (const Case& c : cases) {
        SetMarker(c.set);
        EXPECT_NEAR(gm->MarkerAngle(), c.expected, 1e-3f) << c.set;
    }
}

// With the bands left at their defaults, the meter type falls back to PERFECT at each angle tried,
// while the text type finds a word for exactly 0 and already gives None at 0.5.
TEST_F(GradingTest, ClassDefaultsGradeEverythingPerfectAndOnlyZeroGetsAWord) {
    for (float a : {-75.0f, -11.0f, 0.0f, 11.5f, 60.0f})
        EXPECT_EQ(gm->GetCurrMeterType(a), MetertapType::PERFECT) << a;
    EXPECT_EQ(gm->GetCurrTextType(0.0f), TextType::WhatAShot);
    EXPECT_EQ(gm->GetCurrTextType(0.5f), TextType::None);
    EXPECT_TRUE(log.Contains("Final Meter Type _ is :- PERFECT"));
}

TEST_F(GradingTest, BandsTestTheAbsoluteAngleFirstMatchWins) {
    // Neighbouring bands share their edges: green ends at 40, where yellow begins, and the text
    // bands meet at 11, 25 and 40.
    gm->minGreenRot = 11;
    gm->maxGreenRot = 40;
    gm->minYellowRot = 40;
    gm->maxYellowRot = 75;
    gm->darkGreenRot = {0, 11};
    gm->midGreenRot = {11, 25};
    gm->lightGreenRot = {25, 40};
    gm->yellowRot = {40, 75};
    // An angle on a shared edge goes to the band nearer zero: 11 is PERFECT with WhatAShot, and 40
    // is GREEN with Good. The sign is dropped first, so -41 is graded as 41.
    struct Case {
        float angle;
        MetertapType meter;
        TextType text;
    } cases[] = {
        {-5, MetertapType::PERFECT, TextType::WhatAShot},  {11, MetertapType::PERFECT, TextType::WhatAShot},
        {-20, MetertapType::GREEN, TextType::Nice},        {30, MetertapType::GREEN, TextType::Good},
        {40, MetertapType::GREEN, TextType::Good},         {-41, MetertapType::YELLOW, TextType::AlmostThere},
        {75, MetertapType::YELLOW, TextType::AlmostThere},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gm->GetCurrMeterType(c.angle), c.meter) << c.angle;
        EXPECT_EQ(gm->GetCurrTextType(c.angle), c.text) << c.angle;
    }
    // Outside every band: still PERFECT as a meter type.
    EXPECT_EQ(gm->GetCurrMeterType(80.0f), MetertapType::PERFECT);
    // The text type has no such fallback: 80 lies past the last band, which ends at 75, and gets
    // no word.
    EXPECT_EQ(gm->GetCurrTextType(80.0f), TextType::None);
}

TEST(LaunchMathTest, AnglesVectorsAndBallisticLaunch) {
    // Angles are given from 0 up to 360, so straight down is 270 and not the -90 that atan2 would
    // give.
    EXPECT_NEAR(GameManager::GetAngelFromVector({0, -1}), 270.0f, 1e-3f);
    EXPECT_NEAR(GameManager::GetAngelFromVector({1, 0}), 0.0f, 1e-5f);
    const engine::Vector2 v = GameManager::GetVectorFromAngel(90.0f);
    EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    EXPECT_NEAR(v.y, 1.0f, 1e-5f);
    EXPECT_EQ(GameManager::GetXyZeroVector({1, 2, 3}), engine::Vector3(0, 0, 3));
    // Despite the name, y becomes -13.5 and not 0; x and z pass through.
    EXPECT_EQ(GameManager::GetYZeroVector({1, 2, 3}), engine::Vector3(1, -13.5f, 3));

    // Up 5 m and down again to a target 20 m ahead at the same height, under -9.81.
    const LaunchData d = GameManager::CalculateLaunchData({0, 0, 0}, {0, 0, 20}, -9.81f, 5.0f);
    // Rising 5 m takes sqrt(2 * 5 / 9.81), about 1.01 s. The target is at launch height, so the
    // fall takes as long and the flight lasts about 2.02 s.
    const float tUp = std::sqrt(10.0f / 9.81f);
    EXPECT_NEAR(d.timeToTarget, 2.0f * tUp, 1e-4f);
    EXPECT_NEAR(d.initialVelocity.y, std::sqrt(2.0f * 9.81f * 5.0f), 1e-4f);
    // The ground speed is constant: 20 m in about 2.02 s is about 9.9 m/s.
    EXPECT_NEAR(d.initialVelocity.z, 20.0f / d.timeToTarget, 1e-4f);
    // A target above the apex has no real solution.
    EXPECT_TRUE(
        std::isnan(GameManager::CalculateLaunchData({0, 0, 0}, {0, 9, 20}, -9.81f, 5.0f).timeToTarget));
}

}  // namespace
