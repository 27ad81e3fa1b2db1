#pragma once
// A world with the round controller on an inactive object ("Round"): nothing wakes, each test wires
// what it reads. It is the shared instance while the test runs.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/round/GameManager.h"

class RoundControllerFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    engine::World world;
    GameManager* gm = nullptr;
};
