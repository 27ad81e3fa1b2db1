#pragma once
// What the game writes when asked (the log, screenshots, dumps) never goes over what it reads or
// keeps: the script being run, or the data directory's own files (the save, the preferences, the
// analytics, the lock, and the damaged copies kept of them). A careless `--log` or `dump` over one
// would lose the player's progress or the script. Other files in the data directory are allowed.
#include <string>

namespace app {

// Empty when `file` may be written; else what is wrong ("FILE is the script", "FILE is one of the
// game's own files ..."). `script` is the script's path ("-" or empty for none).
std::string OutputClash(const std::string& file, const std::string& dataDir, const std::string& script);

}  // namespace app
