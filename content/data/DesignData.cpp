/*
 * Reads the design file into a new GameDataScriptable and hands it out only when the load
 * succeeds.
 */
#include "content/data/DesignData.h"

std::shared_ptr<GameDataScriptable> LoadDesignData(const std::string& contentDir, std::string& error,
                                                   const TemplateLookup& templates) {
    auto data = std::make_shared<GameDataScriptable>();
    if (!LoadGameDataFile(GameDataFilePath(contentDir), *data, error, templates)) return nullptr;
    return data;
}
