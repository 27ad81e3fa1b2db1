// Effects with a DestroyMe remove themselves after their lifetime.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/ui/DestroyMe.h"

TEST(DestroyMeTest, TheObjectGoesAfterItsTime) {
    engine::World world;
    engine::GameObject* go = world.CreateGameObject("Burst");
    go->AddComponent<DestroyMe>()->_Time = 0.5f;
    const engine::Ref<engine::GameObject> ref(go);
    for (int i = 0; i < 20; ++i) world.Tick(0.02f);  // 0.4 s
    EXPECT_TRUE(ref);
    for (int i = 0; i < 10; ++i) world.Tick(0.02f);
    EXPECT_FALSE(ref);
}
