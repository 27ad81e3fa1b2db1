// Test helper for the scripts: writes a progress record into a data folder before the game runs,
// through the game's own save store, so a script can start from a chosen wallet or level.
//
//   seed_save DATA_DIR currCoin=50 currDiamond=20 mainLevel=5
//
// Fields not named keep the values of a fresh player (or of the record already in the folder).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/Application.h"
#include "game/data/SaveGameSystem.h"
#include "game/data/UserModel.h"

namespace {

bool Set(UserModel& m, const std::string& name, int value) {
    int32_t* fields[] = {&m.mainLevel,         &m.strngthLevel,       &m.speedLevel,
                         &m.bounceLevel,       &m.offlineLevel,       &m.currCoin,
                         &m.currDiamond,       &m.currSelectedWeapon, &m.currSelectedBallWeapon,
                         &m.currSelectedAvatar};
    const char* names[] = {"mainLevel",         "strngthLevel",       "speedLevel",
                           "bounceLevel",       "offlineLevel",       "currCoin",
                           "currDiamond",       "currSelectedWeapon", "currSelectedBallWeapon",
                           "currSelectedAvatar"};
    for (size_t i = 0; i < std::size(names); ++i) {
        if (name == names[i]) {
            *fields[i] = value;
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: seed_save DATA_DIR [field=value ...]\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    engine::Application::SetPersistentDataPath(argv[1]);
    UserModel model(1);
    if (SaveGameSystem::DoesSaveGameExist("USERMODEL")) {
        std::string reason;
        auto loaded = SaveGameSystem::LoadGame("USERMODEL", &reason);
        if (!loaded) {
            std::fprintf(stderr, "seed_save: cannot read the record in %s: %s\n", argv[1], reason.c_str());
            return 1;
        }
        model = *loaded;
    }
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        char* end = nullptr;
        const long value = eq == std::string::npos ? 0 : std::strtol(arg.c_str() + eq + 1, &end, 10);
        if (eq == std::string::npos || end == arg.c_str() + eq + 1 || *end != '\0' ||
            !Set(model, arg.substr(0, eq), static_cast<int>(value))) {
            std::fprintf(stderr, "seed_save: '%s' is not field=number with a known field\n", arg.c_str());
            return 2;
        }
    }
    if (!SaveGameSystem::SaveGame(model, "USERMODEL")) return 1;
    return 0;
}
