#pragma once
// The design data the game starts with, read from the content directory's design file.
#include <memory>
#include <string>

#include "game/data/GameDataFile.h"
#include "game/data/GameDataScriptable.h"

// Nothing, with the message in `error`, when the file is missing or refused.
std::shared_ptr<GameDataScriptable> LoadDesignData(const std::string& contentDir, std::string& error,
                                                   const TemplateLookup& templates = {});
