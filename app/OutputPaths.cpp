/*
 * Refuses an output path that would land on the running script or on a file the game keeps in its
 * data directory. OutputClash goes from the direct test to the thorough one: the same file as the
 * script, then the resolved folder and name, then device and inode against the kept files.
 * IsGameFile judges by name alone, and IsGameTemporaryFile does the same for names left by
 * whole-file writes. Nothing here changes the disk.
 */
#include "app/OutputPaths.h"

#include <sys/stat.h>

#include <filesystem>

#include "engine/analytics/FileAnalyticsClient.h"
#include "engine/persist/AtomicFile.h"
#include "engine/persist/DataDirectoryLock.h"
#include "engine/persist/JsonText.h"
#include "engine/persist/PlayerPrefs.h"

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kReplayFolder = "replays";

// The files written whole through a temporary file.
bool IsAtomicTarget(std::string_view name) {
    return (name.size() > 4 && name.substr(name.size() - 4) == ".sav") ||
           name == engine::kPreferenceFileName || name == engine::kAnalyticsFileName;
}

}  // namespace

bool IsGameFile(std::string_view name) {
    // A match anywhere in the name also covers suffixed forms such as USERMODEL.sav.damaged; the
    // loop below does the same by prefix for the other kept names.
    if (name.find(".sav") != std::string_view::npos || name == kReplayFolder) return true;
    for (const char* kept : {engine::kPreferenceFileName, engine::kAnalyticsFileName, engine::kLockFileName})
        if (name.rfind(kept, 0) == 0) return true;
    return false;
}

bool IsGameTemporaryFile(std::string_view name) {
    if (!engine::IsTemporaryFile(name)) return false;
    return IsAtomicTarget(name.substr(0, name.rfind(engine::kTemporaryMark)));
}

std::string OutputClash(const std::string& file, const std::string& dataDir, const std::string& script) {
    std::error_code ec;
    const std::string shown = "'" + engine::Printable(file) + "'";
    if (!script.empty() && script != "-" && fs::equivalent(file, script, ec)) return shown + " is the script";
    if (dataDir.empty()) return {};
    const std::string own = shown + " is one of the game's own files in the data directory " +
                            engine::Printable(dataDir) + "; write it elsewhere";
    // weakly_canonical follows symbolic links and accepts a path whose last part does not exist
    // yet, so a new file can be compared too.
    const fs::path target = fs::weakly_canonical(file, ec);
    if (ec) return {};  // the write itself will say what is wrong
    const fs::path dir = fs::weakly_canonical(dataDir, ec);
    if (ec) return {};
    if (target.parent_path() == dir && IsGameFile(target.filename().string())) return own;
    // A hard link of one of them has another name and the same file behind it.
    struct stat out {};
    // A file that does not exist yet cannot be a hard link, so there is nothing to compare.
    if (::stat(file.c_str(), &out) != 0) return {};
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        struct stat kept {};
        if (IsGameFile(name) && ::stat(it->path().c_str(), &kept) == 0 && kept.st_dev == out.st_dev &&
            kept.st_ino == out.st_ino)
            return shown + " is a link to " + engine::Printable(name) +
                   ", one of the game's own files in the data directory " + engine::Printable(dataDir) +
                   "; write it elsewhere";
    }
    return {};
}

}  // namespace app
