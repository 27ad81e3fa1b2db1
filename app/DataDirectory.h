#pragma once
// The data directory is checked before the game writes anything in it: it is made when missing,
// must be listed, entered and written, must be a folder of its own (never `/`, the home folder
// itself or a system folder) and must not hold other people's files unless it already holds a save.
// Then the game takes its lock and sweeps the temporary files a killed game left behind.
#include <string>

namespace app {

// False with `error` set (what and which files) when the game must not use `dir`.
bool PrepareDataDir(const std::string& dir, std::string& error);

}  // namespace app
