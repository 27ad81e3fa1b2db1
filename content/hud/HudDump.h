#pragma once
// What the HUD shows, as one JSON object for the script command `dump`.
#include <nlohmann/json.hpp>

#include "engine/scene/World.h"

// null when the scene has no HUD.
nlohmann::ordered_json HudStateJson(engine::World& world);
