/*
 * Decides whether a directory may hold the game's data, and takes its lock if so. The steps run
 * from the least to the most intrusive: the path is judged by its place before anything is
 * created, then the folder is made, its permissions are tested and its entries are listed. Locking
 * comes last, so a refused folder is never locked. Every refusal leaves a message for the caller
 * to print.
 */
#include "app/DataDirectory.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/OutputPaths.h"
#include "engine/core/Log.h"
#include "engine/persist/DataDirectoryLock.h"
#include "engine/persist/JsonText.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Folders the game never makes its own: the game's files would mix with the system's and its sweep
// would run among them.
constexpr const char* kSystemFolders[] = {"/",    "/bin",   "/boot",  "/dev",    "/etc",    "/home",
                                          "/lib", "/lib32", "/lib64", "/libx32", "/media",  "/mnt",
                                          "/opt", "/proc",  "/root",  "/run",    "/sbin",   "/srv",
                                          "/sys", "/tmp",   "/usr",   "/var",    "/var/tmp"};
// Nothing below these either.
constexpr const char* kSystemTrees[] = {"/bin",   "/boot",   "/dev",  "/etc",  "/lib", "/lib32",
                                        "/lib64", "/libx32", "/proc", "/sbin", "/sys", "/usr"};

// Expects a canonical path, as it compares without resolving links in it. The result completes the
// sentence "it is ..." in the caller's message, and is empty when the place is acceptable.
std::string SystemPlace(const fs::path& dir) {
    for (const char* folder : kSystemFolders)
        if (dir == folder) return dir == "/" ? "the root folder" : "a system folder";
    for (const char* tree : kSystemTrees) {
        const fs::path root(tree);
        // Compares whole path components, not characters: /usr/local/x matches all of /usr, while
        // /usrdata differs at its second component and passes.
        const auto [end, rest] = std::mismatch(root.begin(), root.end(), dir.begin(), dir.end());
        if (end == root.end()) return std::string("inside the system folder ") + tree;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        std::error_code ec;
        // Resolved the same way as the directory under test, so a home reached through a symbolic
        // link still compares equal.
        const fs::path homeDir = fs::weakly_canonical(home, ec);
        if (!ec && dir == homeDir) return "the home folder itself";
    }
    return {};
}

}  // namespace

bool PrepareDataDir(const std::string& dir, std::string& error) {
    const std::string shown = engine::Escaped(dir);
    std::error_code ec;
    // Links and ".." are resolved even when the last folders do not exist yet, so a link into /usr
    // is judged by its target.
    const fs::path place = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    if (!ec) {
        if (const std::string system = SystemPlace(place); !system.empty()) {
            error = "refusing the data directory " + shown + ": it is " + system +
                    "; give a folder of the game's own, such as " + (place / "sixer").string();
            return false;
        }
    }
    // A directory that already exists is no error here, though the call then returns false; hence
    // the test of ec and not of the result.
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        error = "cannot use the data directory " + shown + ": " + (ec ? ec.message() : "not a directory");
        return false;
    }
    if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0) {
        error = "cannot use the data directory " + shown + ": " + std::strerror(errno) +
                " (the game must read and write it)";
        return false;
    }
    // A folder of other files is someone's folder: a careless --data-dir must not fill it with the
    // game's files (or sweep among them). One that already holds a save is the player's.
    std::vector<std::string> foreign;
    bool holdsSave = false;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The length test keeps the subtraction from wrapping on short names. "a.sav" counts as a
        // save, a bare ".sav" does not.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sav") == 0) holdsSave = true;
        if (!IsGameFile(name)) foreign.push_back(name);
    }
    // A failed listing ends the loop just as the last entry does, and only ec tells them apart.
    if (ec) {
        error = "cannot use the data directory " + shown + ": " + ec.message();
        return false;
    }
    if (!foreign.empty() && !holdsSave) {
        // Listing order is unspecified; sorting keeps the message the same each time. Five foreign
        // files give three names "and 2 more".
        std::sort(foreign.begin(), foreign.end());
        std::string list;
        for (size_t i = 0; i < foreign.size() && i < 3; ++i)
            list += (list.empty() ? "'" : ", '") + engine::Printable(foreign[i]) + "'";
        if (foreign.size() > 3) list += " and " + std::to_string(foreign.size() - 3) + " more";
        error = "refusing the data directory " + shown + ": it holds files that are not the game's (" + list +
                ") and no save; give an empty folder or the one that holds your save";
        return false;
    }
    return engine::DataDirectoryLock::Acquire(dir, error, IsGameTemporaryFile);
}

}  // namespace app
