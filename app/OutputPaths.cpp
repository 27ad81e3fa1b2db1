/*
 * Decides whether an output file would land on the running script or on a file the game keeps. The
 * script is compared as a file on disk, the data directory by resolved path and file name.
 */
#include "app/OutputPaths.h"

#include <filesystem>

#include "engine/analytics/FileAnalyticsClient.h"
#include "engine/persist/DataDirectoryLock.h"
#include "engine/persist/JsonText.h"
#include "engine/persist/PlayerPrefs.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The data directory's own files and what is kept of them (NAME.damaged, NAME.tmp-XXXXXX).
bool IsKeptFile(const std::string& name) {
    // Matches anywhere in the name, so copies such as x.sav.damaged count as well.
    if (name.find(".sav") != std::string::npos) return true;
    for (const char* kept : {engine::kPreferenceFileName, engine::kAnalyticsFileName, engine::kLockFileName})
        if (name.rfind(kept, 0) == 0) return true;
    return false;
}

}  // namespace

std::string OutputClash(const std::string& file, const std::string& dataDir, const std::string& script) {
    std::error_code ec;
    const std::string shown = "'" + engine::Printable(file) + "'";
    // Compares the files themselves, so another spelling of the path or a link to the script is
    // caught too.
    if (!script.empty() && script != "-" && fs::equivalent(file, script, ec)) return shown + " is the script";
    const fs::path target = fs::weakly_canonical(file, ec);
    if (ec || dataDir.empty()) return {};  // the write itself will say what is wrong
    const fs::path dir = fs::weakly_canonical(dataDir, ec);
    // Only files directly in the data directory are protected, not those in its subdirectories.
    if (ec || target.parent_path() != dir || !IsKeptFile(target.filename().string())) return {};
    return shown + " is one of the game's own files in the data directory " + dataDir +
           "; write it elsewhere";
}

}  // namespace app
