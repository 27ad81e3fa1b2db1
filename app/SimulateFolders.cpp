/*
 * Names, fills and clears the log files of a study's players. PlayerLogFile and
 * RemoveOldPlayerLogs must agree on the name pattern, or old logs would stay behind.
 */
#include "app/SimulateFolders.h"

#include <string>

namespace app {

namespace fs = std::filesystem;

fs::path PlayerLogFile(const fs::path& outDir, int index) {
    return outDir / "logs" / ("player-" + std::to_string(index) + ".log");
}

void PlayerLogSink::Write(engine::LogLevel level, std::string_view line) {
    if (level < engine::LogLevel::Warning) return;
    out_ << engine::LogLevelName(level) << ": " << line << '\n';
}

void RemoveOldPlayerLogs(const fs::path& outDir) {
    std::error_code ec;
    // A missing logs folder sets `ec`, so the loop ends before its first pass.
    for (fs::directory_iterator it(outDir / "logs", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The prefix and ending take 11 characters, so a longer name has something between them.
        // In player-12.log the first non-digit from position 7 is at 9, which is 13 - 4.
        const bool playerLog = name.size() > 11 && name.rfind("player-", 0) == 0 &&
                               name.compare(name.size() - 4, 4, ".log") == 0 &&
                               name.find_first_not_of("0123456789", 7) == name.size() - 4;
        std::error_code removeError;
        if (playerLog && it->is_regular_file(removeError)) fs::remove(it->path(), removeError);
    }
}

}  // namespace app
