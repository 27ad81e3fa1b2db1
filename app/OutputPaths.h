#pragma once
// What the game writes when asked (the log, screenshots, dumps) never goes over what it reads or
// keeps: the script being run, or the data directory's own files (the save, the preferences, the
// analytics, the lock, and the damaged copies kept of them), by name, through a symbolic link or as
// a hard link of one. A careless `--log` or `dump` over one would lose the player's progress or the
// script. Other files in the data directory are allowed.
#include <string>
#include <string_view>

namespace app {

// Empty when `file` may be written; else what is wrong ("FILE is the script", "FILE is one of the
// game's own files ..."). `script` is the script's path ("-" or empty for none).
std::string OutputClash(const std::string& file, const std::string& dataDir, const std::string& script);

// Whether a name in the data directory is the game's own: a save (NAME.sav), the preferences, the
// analytics, the lock, the copies kept of them (.damaged) and their temporary files, the replays.
bool IsGameFile(std::string_view name);
// Whether a name is a temporary file the game's atomic writes make ("USERMODEL.sav.tmp-XXXXXX",
// "preferences.json.tmp-XXXXXX", "analytics.jsonl.tmp-XXXXXX").
bool IsGameTemporaryFile(std::string_view name);

}  // namespace app
