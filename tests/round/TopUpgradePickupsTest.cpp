#include "content/camera/CameraContent.h"
#include "content/level/LevelScene.h"
#include "game/ball/Booster.h"
#include "game/pickups/Collectables.h"
#include "tests/round/RoundFixture.h"

// A perfect shot at top upgrades lands far beyond the ground streamed at the hit; its pickups are
// still laid on or above the ground, where the ball can reach them, and its boosters ahead.
TEST_F(RoundFixture, TopUpgradeShotLaysEveryPickupWithinReach) {
    if (auto* spawner = world.FindObjectOfType<DiamondSpwaner>(true)) spawner->SetEnabled(true);
    data->gameDataScriptable->fakeSpawnOnFirstBouncePoint =
        true;  // a booster at the landing, whatever the draws
    UserModel& m = data->userModel;
    m.mainLevel = 10;
    m.strngthLevel = m.speedLevel = m.bounceLevel = 25;
    m.currSelectedWeapon = m.currSelectedBallWeapon = 9;
    ASSERT_TRUE(RunUntil(State::METERTAP));
    Run(1.05f);
    for (int i = 0; i < 600 && !(gm->MarkerAngle() >= -3 && gm->MarkerAngle() <= 3); ++i) world.Tick(kFrame);
    TapScreen();
    ASSERT_TRUE(RunUntil(State::BALLHIT, 10));

    const auto pickups = world.FindObjectsOfType<Collectables>();
    ASSERT_GT(pickups.size(), 10u);
    float farthest = 0;
    for (const Collectables* p : pickups) {
        const engine::Vector3 at = p->transform()->position();
        EXPECT_GE(at.y, kGroundHeight - kFloorDrop - 1e-3f) << "a pickup under the ground at z " << at.z;
        farthest = std::max(farthest, at.z);
    }
    EXPECT_GT(farthest, 700.0f);  // well past the 650 m of ground streamed at the hit
    const auto boosters = world.FindObjectsOfType<Booster>();
    ASSERT_FALSE(boosters.empty());
    for (const Booster* b : boosters)
        EXPECT_GT(b->transform()->position().z, kBatsmanPosition.z + 100.0f)
            << "a booster behind the batsman";
}
