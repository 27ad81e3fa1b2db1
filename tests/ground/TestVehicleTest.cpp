/*
 * Moves two sliders, runs the world frame by frame and checks the pose they give the player, then
 * raises the grid event and expects both sliders at zero and the player exactly where it was
 * created.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/ground/ChunkManager.h"
#include "game/ground/Player.h"

using engine::Vector3;

TEST(TestVehicle, DrivesBySlidersAndGoesHomeWhenTheGroundIsRebuilt) {
    engine::World world;
    Player* player = nullptr;
    engine::Slider* speed = nullptr;
    engine::Slider* yaw = nullptr;
    {
        engine::World::BuildScope scope(world);
        speed = world.CreateGameObject<engine::RectTransform>("Speed")->AddComponent<engine::Slider>();
        yaw = world.CreateGameObject<engine::RectTransform>("Rotation")->AddComponent<engine::Slider>();
        speed->SetMaxValue(100.0f);
        yaw->SetMinValue(-180.0f);
        yaw->SetMaxValue(180.0f);
        engine::GameObject* go = world.CreateGameObject("Player");
        // The start pose is off the origin and pitched, so going home can be told apart from a
        // reset to zero.
        go->transform()->SetPositionAndRotation(Vector3(1, 0, 2), engine::Quaternion::Euler(10, 0, 0));
        player = go->AddComponent<Player>();
        player->speed = speed;
        player->rotation = yaw;
    }
    world.Tick(0.1f);
    speed->SetValue(10.0f);
    yaw->SetValue(90.0f);
    for (int i = 0; i < 10; ++i) world.Tick(0.1f);
    const Vector3 e = player->transform()->eulerAngles();
    EXPECT_NEAR(e.y, 90.0f, 1e-3f);
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);  // pitch kept
    // Ten frames of 0.1 s at speed 10 make about 10 units, now along x, from x = 1 to about 11;
    // the bound leaves some slack.
    EXPECT_GT(player->transform()->position().x, 9.0f);

    ChunkManager::OnGridInit.Raise();
    EXPECT_EQ(speed->value(), 0.0f);
    EXPECT_EQ(yaw->value(), 0.0f);
    EXPECT_EQ(player->transform()->position(), Vector3(1, 0, 2));
    EXPECT_EQ(player->transform()->rotation(), engine::Quaternion::Euler(10, 0, 0));
}
