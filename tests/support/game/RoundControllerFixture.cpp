/*
 * Adds the controller only once its object is inactive, so it does not wake, and clears the shared
 * pointer while the fixture's world still exists.
 */
#include "tests/support/game/RoundControllerFixture.h"

void RoundControllerFixture::SetUp() {
    engine::GameObject* round = world.CreateGameObject("Round");
    round->SetActive(false);
    gm = round->AddComponent<GameManager>();
    GameManager::SetSharedInstance(gm);
}

void RoundControllerFixture::TearDown() {
    GameManager::SetSharedInstance(nullptr);
}
