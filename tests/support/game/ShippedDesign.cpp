/*
 * Loads the design from the source tree's content folder into a fresh object; a load error fails
 * the running test without ending it, so callers check for null.
 */
#include "tests/support/game/ShippedDesign.h"

#include <gtest/gtest.h>

#include <string>

#include "game/data/GameDataFile.h"

std::shared_ptr<GameDataScriptable> LoadShippedDesign() {
    auto data = std::make_shared<GameDataScriptable>();
    std::string error;
    if (!LoadGameDataFile(GameDataFilePath(SIXER_SOURCE_CONTENT_DIR), *data, error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    return data;
}
