// Test helper for the soak: reads the progress record of a data folder through the game's own
// save store and prints its fields on one line, or says why it cannot and exits 1.
//
//   read_save DATA_DIR   ->  mainLevel=3 strngthLevel=2 speedLevel=1 bounceLevel=1 offlineLevel=1
//   currCoin=640 currDiamond=25
#include <cstdio>

#include "engine/platform/Application.h"
#include "game/data/SaveGameSystem.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_save DATA_DIR\n");
        return 2;
    }
    engine::Application::SetPersistentDataPath(argv[1]);
    const SaveGameSystem::Loaded loaded = SaveGameSystem::ReadSaveGame("USERMODEL");
    if (!loaded.record) {
        std::fprintf(stderr, "read_save: %s\n", loaded.reason.c_str());
        return 1;
    }
    const UserModel& m = *loaded.record;
    std::printf(
        "mainLevel=%d strngthLevel=%d speedLevel=%d bounceLevel=%d offlineLevel=%d currCoin=%d "
        "currDiamond=%d\n",
        m.mainLevel, m.strngthLevel, m.speedLevel, m.bounceLevel, m.offlineLevel, m.currCoin, m.currDiamond);
    return 0;
}
