#pragma once
// Keeps the progress record in the data directory, one file per save name (name + ".sav"), and
// gives it back on the next start. Stateless: no cache and no open files between calls.
//
// A save replaces the file whole (an atomic write of the engine's binary record encoding): the file
// holds either the previous record or the new one, never a partial write. The record is encoded at
// once and written by the engine's save writer (SaveWriter.h), so the caller never waits for the
// disk; every other operation first waits for the writes handed over. Failures are reported as
// "SaveGame Exception " and the reason, never thrown: an encoding failure at once, a write failure
// at the next save or Flush, once until a write succeeds. A save name must be a plain file name: one
// with a path separator or ".." is refused, so the store only writes directly in the data directory.
// While the program has no data directory (most tests) the files are kept in memory for the
// process's life; a test that needs a first start deletes "USERMODEL" first.
#include <optional>
#include <string>

#include "game/data/UserModel.h"

class SaveGameSystem {
  public:
    // The data directory joined with name + ".sav".
    static std::string GetSavePath(const std::string& name);
    // False (with an error line) when the name is not a plain file name, the record cannot be
    // encoded, or the last write of this file failed (this one is still tried).
    static bool SaveGame(const UserModel& saveGame, const std::string& name);
    // Waits until every save handed over is on disk, and logs what failed.
    static void Flush();
    // Nothing when there is no file or it holds no readable record; `reason` then says why.
    static std::optional<UserModel> LoadGame(const std::string& name, std::string* reason = nullptr);
    // LoadGame that tells a file whose bytes are wrong (Damaged) from one that could not be read at
    // all (Unreadable: permissions, a folder in its place, an I/O error), which must not be touched.
    struct Loaded {
        enum Status { Record, Missing, Damaged, Unreadable };
        Status status = Missing;
        std::optional<UserModel> record;
        std::string reason;
    };
    static Loaded ReadSaveGame(const std::string& name);
    static bool DoesSaveGameExist(const std::string& name);
    // True also when there was nothing to delete.
    static bool DeleteSaveGame(const std::string& name);
    // Renames the file of `name` to a free name beside it (keptAs), so an unreadable record is
    // kept for recovery by hand instead of being overwritten.
    static bool SetAsideSaveGame(const std::string& name, std::string& keptAs, std::string& reason);
};
