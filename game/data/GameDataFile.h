#pragma once
// Reading the design file (content/data/GameData.json) into GameDataScriptable.
//
// The file holds the asset's fields by their names; a field the file leaves out keeps the class
// default. Enumerations are written by name ("STRENGTH"), colours as [r, g, b] or [r, g, b, a] in
// 0..1, object templates by their registered name. Comments (// and /* */) are allowed.
//
// Loading refuses a file with a syntax error (reported as file:line:column), a value of the wrong
// type or an unknown field (reported with the file and the field's path, for example
// "GameData.json: _ParameterDataContainer[1]._LevelValuePercentageContainerList[4]._MyCst: unknown
// field"), and a file without the rows the game cannot run without: a physics row for each of
// GROUND, ROAD and OTHER, a booster for every rarity the draw can pick, and a last rarity threshold
// of at least 100.
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Template.h"
#include "game/data/GameDataScriptable.h"

// Finds an object template by name; an invalid Template when there is none.
using TemplateLookup = std::function<engine::Template(std::string_view name)>;

// The design file under a content directory.
std::string GameDataFilePath(const std::string& contentDir);

// On failure `error` holds one line per problem and `out` is left as the class defaults plus
// whatever was read. Without a template lookup, template names are accepted and left unresolved.
bool ParseGameData(std::string_view text, const std::string& fileLabel, GameDataScriptable& out,
                   std::string& error, const TemplateLookup& templates = {});
bool LoadGameDataFile(const std::string& path, GameDataScriptable& out, std::string& error,
                      const TemplateLookup& templates = {});
