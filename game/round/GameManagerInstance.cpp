// GameManager's life and its shared instance.
#include "engine/scene/World.h"
#include "game/round/GameManager.h"
#include "game/round/LevelunlockContainer.h"

// Defined here rather than in the header, which only forward-declares LevelunlockContainer; the
// vector of them needs the complete type to be built and destroyed.
GameManager::GameManager() = default;
GameManager::~GameManager() = default;

GameManager* GameManager::SharedInstance() {
    // Searches only while the reference is empty; with no current world the result is null.
    if (!sharedInstance) {
        if (engine::World* world = engine::World::Current())
            sharedInstance = world->FindObjectOfType<GameManager>();
    }
    return sharedInstance.get();
}

void GameManager::SetSharedInstance(GameManager* instance) {
    sharedInstance = instance;
}

void GameManager::Update() {
    if (_UpdateDelegate) (this->*_UpdateDelegate)();
}
