// Avatar switching: parts by avatar, colours by avatar, defaults restored first.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/round/PlayerCutomization.h"

// Switches one batsman between avatars and checks which parts are shown and which colours the
// shirt's two materials have. Awake caches the starting colours, and each UpdateCharacter call
// goes back to them before it applies the avatar's own, so the order in which avatars are chosen
// leaves no trace.
TEST(PlayerCutomizationTest, EachAvatarStartsFromTheDefaultsAndShowsOnlyItsParts) {
    engine::World world;
    engine::ScopedLogCapture log;
    engine::GameObject* body = world.CreateGameObject("Body");
    auto* shirt = body->AddComponent<engine::MeshRenderer>(engine::Material(engine::Color::white()));
    shirt->materials.push_back(engine::Material(engine::Color::gray()));
    engine::GameObject* cap = world.CreateGameObject("Cap");
    engine::GameObject* helmet = world.CreateGameObject("Helmet");

    engine::GameObject* go = world.CreateGameObject("Batsman");
    // Kept inactive while the lists are filled, because Awake reads them as soon as the object
    // becomes active.
    go->SetActive(false);
    auto* c = go->AddComponent<PlayerCutomization>();
    c->_allPropList = {cap, helmet};
    c->_allMateraiList = {shirt};
    // Each entry holds an id, the parts to show, and colours given as renderer, material index and
    // colour. Avatar 2 lists only material 1, so material 0 has to fall back to its default.
    c->characterInfoContainerList = {
        {"plain", 0, {cap}, {}},
        {"red", 1, {helmet}, {{shirt, 0, engine::Color::red()}, {shirt, 1, engine::Color::blue()}}},
        {"green", 2, {cap, helmet}, {{shirt, 1, engine::Color::green()}}},
    };
    go->SetActive(true);  // Awake caches the colours
    // One default is cached per material, not per renderer: the single shirt gives two.
    ASSERT_EQ(c->_defaultColoeList.size(), 2u);

    c->UpdateCharacter(1);
    EXPECT_FALSE(cap->activeSelf());
    EXPECT_TRUE(helmet->activeSelf());
    EXPECT_EQ(shirt->materials[0].color, engine::Color::red());
    EXPECT_EQ(shirt->materials[1].color, engine::Color::blue());

    c->UpdateCharacter(2);  // avatar 1's red must not linger
    EXPECT_TRUE(cap->activeSelf());
    EXPECT_EQ(shirt->materials[0].color, engine::Color::white());
    EXPECT_EQ(shirt->materials[1].color, engine::Color::green());

    // No entry has the id 7.
    c->UpdateCharacter(7);
    EXPECT_TRUE(log.Contains("Plz Fill cahracter Data For id :- 7"));
    EXPECT_EQ(shirt->materials[1].color, engine::Color::gray());  // defaults back, parts as they were
    EXPECT_TRUE(cap->activeSelf());
    EXPECT_TRUE(helmet->activeSelf());
}
