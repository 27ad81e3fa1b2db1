#pragma once
// What the HUD shows, as one JSON object for the script command `dump`.
#include <string>

#include "engine/scene/World.h"

// "null" when the scene has no HUD.
std::string HudStateJson(engine::World& world);
