#pragma once
// The values a progress record can hold when the game wrote it. A loaded record outside them (a
// hand-edited file, a table that shrank in an update) is clamped back in, never refused.
#include <string>

#include "game/data/GameDataScriptable.h"
#include "game/data/UserModel.h"

// Clamps every field into what the game can write with these tables (an absent or empty table
// limits nothing: only what no table allows is clamped, such as level 0 or a negative wallet). Returns one
// "field was -> now" part per field changed, joined by ", "; empty when nothing changed.
std::string ClampUserModel(UserModel& model, const GameDataScriptable* tables);
