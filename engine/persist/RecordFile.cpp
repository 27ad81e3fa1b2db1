/*
 * Moves a file that would not decode out of the way before logging, because the one warning it
 * writes must say where the bytes ended up or why the move failed.
 */
#include "engine/persist/RecordFile.h"

#include "engine/core/Log.h"

namespace engine {

std::string KeepDamagedFile(const std::string& path, const std::string& reason) {
    std::string error;
    const std::string kept = MoveAside(path, error);
    if (kept.empty()) {
        Debug::LogWarning("The saved file " + Escaped(path) + " cannot be read (" + reason +
                          ") and could not be kept aside (" + error + ")");
        return {};
    }
    Debug::LogWarning("The saved file " + Escaped(path) + " cannot be read (" + reason +
                      "); it was kept as " + Escaped(kept) + " and a fresh one will be written");
    return kept;
}

}  // namespace engine
