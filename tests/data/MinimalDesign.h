#pragma once
// The smallest design file the game accepts, for tests that change one thing in it.
#include <string>

inline const std::string kMinimalDesign = R"({
  "boosterContainer": [{"name": "T", "boosterType": "TRAMPOLINE", "prefab": "Trampoline", "boosterRarity": "COMMON"}],
  "boosterRarityContainerList": [{"boosterRarity": "COMMON", "perc": 100}],
  "physicsValueContainerList": [
    {"objectType": "GROUND", "friction": 0.9, "bounce": 0.5},
    {"objectType": "ROAD", "friction": 0.4, "bounce": 0.7, "energyLoss": 0.9},
    {"objectType": "OTHER", "friction": 1, "bounce": 0.4}
  ]
})";
