#pragma once
// The game's own design file (content/data/GameData.json) as the game loads it, for tests that run
// game code on the shipped numbers.
#include <memory>

#include "game/data/GameDataScriptable.h"

// Null, with the loader's message as a failure of the calling test, when the file does not load.
std::shared_ptr<GameDataScriptable> LoadShippedDesign();
