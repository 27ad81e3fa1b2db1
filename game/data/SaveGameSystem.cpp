/*
 * Stores, loads, deletes and sets aside progress records by name, using a process-wide map while
 * there is no data directory and files otherwise. A save encodes the record and hands the bytes to
 * the shared writer; operations that read, delete or rename drain that writer first, so they act
 * on the newest bytes. GetSavePath checks nothing, so the name must be tested before a path is
 * built from it. The map, the encoding buffer and the cached path have no lock here, so calls must
 * not overlap across threads.
 */
#include "game/data/SaveGameSystem.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/persist/RecordFile.h"
#include "engine/persist/SaveWriter.h"
#include "engine/platform/Application.h"

namespace {

// Encoding and both ways of decoding pass this same type name, and they have to agree.
constexpr const char* kRecordType = "UserModel";

bool IsPlainName(const std::string& name) {
    // Both separators are refused on every platform, and ".." anywhere, so "a..b" fails too. A NUL
    // character would end the path early in C file calls.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

bool CheckName(const std::string& name) {
    if (IsPlainName(name)) return true;
    engine::Debug::LogError("SaveGame refused the save name '" + name +
                            "': it must be a plain file name without a path separator or ..");
    return false;
}

// Asked afresh on each call, so records held in memory are not carried over if a directory appears
// later.
bool InMemory() {
    return engine::Application::persistentDataPath().empty();
}

// The files while there is no data directory, by save path.
std::map<std::string, std::string>& MemoryFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

// The path of the save named last, kept while the name and the data folder stay the same: a
// save on every coin then builds no path.
const std::string& SavePathOf(const std::string& name) {
    static std::string lastName, lastFolder, lastPath;
    const std::string& folder = engine::Application::persistentDataPath();
    // An empty lastPath marks the first call, since a built path has at least ".sav" in it. The
    // returned reference shows different text once another name or folder is used.
    if (lastPath.empty() || name != lastName || folder != lastFolder) {
        lastPath = SaveGameSystem::GetSavePath(name);
        lastName = name;
        lastFolder = folder;
    }
    return lastPath;
}

}  // namespace

std::string SaveGameSystem::GetSavePath(const std::string& name) {
    const std::string file = name + ".sav";
    return InMemory() ? file : engine::Application::DataFilePath(file);
}

bool SaveGameSystem::SaveGame(const UserModel& saveGame, const std::string& name) {
    if (!CheckName(name)) return false;
    // Encoded into a buffer the save writer hands back, so a save on every coin allocates nothing.
    static std::string bytes;
    std::string reason;
    // A failed encoding returns before the map or the writer is touched, so the previous record
    // stays.
    if (!engine::EncodeRecord(saveGame, kRecordType, bytes, reason)) {
        engine::Debug::LogError("SaveGame Exception " + reason);
        return false;
    }
    if (InMemory()) {
        MemoryFiles()[GetSavePath(name)] = bytes;
        return true;
    }
    // The disk work happens on the save writer; a failure is logged at the next save or Flush.
    engine::SaveWriter& writer = engine::SaveWriter::Shared();
    const std::string& path = SavePathOf(name);
    // After this call bytes may hold a different buffer, so it must not be read as the record just
    // saved.
    writer.Exchange(path, bytes, "SaveGame Exception ");
    return !writer.failing(path);
}

void SaveGameSystem::Flush() {
    engine::SaveWriter::Shared().Drain();
}

SaveGameSystem::Loaded SaveGameSystem::ReadSaveGame(const std::string& name) {
    // Without the wait, a load straight after a save could still find the previous record.
    Flush();
    Loaded out;
    if (!IsPlainName(name)) {
        // A bad name is not reported as Missing, which a caller could take for a first start.
        out.status = Loaded::Unreadable;
        out.reason = "not a plain file name";
        return out;
    }
    if (InMemory()) {
        const auto it = MemoryFiles().find(GetSavePath(name));
        if (it == MemoryFiles().end()) {
            out.reason = "no file";
            return out;
        }
        out.record = engine::DecodeRecord<UserModel>(it->second, kRecordType, out.reason);
        out.status = out.record ? Loaded::Record : Loaded::Damaged;
        return out;
    }
    // The caller decides what happens to a file that does not decode.
    auto loaded =
        engine::LoadRecordFile<UserModel>(GetSavePath(name), kRecordType, engine::DamagedFile::Leave);
    out.record = std::move(loaded.record);
    out.reason = loaded.reason;
    // Only Missing replaces the reason, so that both kinds of storage say "no file".
    switch (loaded.status) {
        case engine::RecordLoad<UserModel>::Loaded:
            out.status = Loaded::Record;
            break;
        case engine::RecordLoad<UserModel>::Missing:
            out.status = Loaded::Missing;
            out.reason = "no file";
            break;
        case engine::RecordLoad<UserModel>::Damaged:
            out.status = Loaded::Damaged;
            break;
        case engine::RecordLoad<UserModel>::Unreadable:
            out.status = Loaded::Unreadable;
            break;
    }
    return out;
}

std::optional<UserModel> SaveGameSystem::LoadGame(const std::string& name, std::string* reason) {
    Loaded loaded = ReadSaveGame(name);
    // On success the caller's string is left as it was.
    if (!loaded.record && reason) *reason = loaded.reason;
    return std::move(loaded.record);
}

bool SaveGameSystem::DoesSaveGameExist(const std::string& name) {
    if (!IsPlainName(name)) return false;
    Flush();
    if (InMemory()) return MemoryFiles().count(GetSavePath(name)) > 0;
    // Tests presence only; a damaged file counts as existing.
    return engine::FileExists(GetSavePath(name));
}

bool SaveGameSystem::DeleteSaveGame(const std::string& name) {
    if (!CheckName(name)) return false;
    // A write still queued could otherwise finish after the deletion and bring the file back.
    Flush();
    if (InMemory()) {
        MemoryFiles().erase(GetSavePath(name));
        return true;
    }
    std::string error;
    return engine::DeleteFile(GetSavePath(name), error);
}

bool SaveGameSystem::SetAsideSaveGame(const std::string& name, std::string& keptAs, std::string& reason) {
    if (!CheckName(name)) {
        reason = "not a plain file name";
        return false;
    }
    Flush();
    const std::string path = GetSavePath(name);
    if (InMemory()) {
        auto& files = MemoryFiles();
        const auto it = files.find(path);
        if (it == files.end()) {
            reason = "no file";
            return false;
        }
        keptAs = path + ".damaged";
        // The first copy of "A.sav" becomes "A.sav.damaged", the next "A.sav.damaged-2", then
        // "-3", so no earlier copy is overwritten.
        for (int n = 2; files.count(keptAs); ++n) keptAs = path + ".damaged-" + std::to_string(n);
        // Inserting into a std::map leaves its iterators valid, so `it` can still be read while
        // the new entry is created.
        files[keptAs] = std::move(it->second);
        files.erase(path);
        return true;
    }
    keptAs = engine::MoveAside(path, reason);
    // An empty name from MoveAside signals failure, with the cause in reason.
    return !keptAs.empty();
}
