#pragma once
// One encoded record per file (see BinaryArchive.h), written atomically (see AtomicFile.h).
//
//   std::string reason;
//   if (!SaveRecordFile(path, progress, "Progress", reason)) Debug::LogError("cannot save: " + reason);
//   RecordLoad<Progress> loaded = LoadRecordFile<Progress>(path, "Progress");
//   if (loaded.status == RecordLoad<Progress>::Damaged) { ... loaded.reason, loaded.keptAs ... }
#include <optional>
#include <string>
#include <string_view>

#include "engine/persist/AtomicFile.h"
#include "engine/persist/BinaryArchive.h"

namespace engine {

template <SerializableRecord T>
bool SaveRecordFile(const std::string& path, const T& record, std::string_view typeName,
                    std::string& reason) {
    std::string bytes;
    if (!EncodeRecord(record, typeName, bytes, reason)) return false;
    return WriteFileAtomically(path, bytes, reason);
}

// A record file is far smaller than this (the game's record is a few hundred bytes); a larger one is
// damaged and set aside without being read.
inline constexpr size_t kMaxRecordFileBytes = 1u << 20;

// What to do with a file that exists but does not decode.
enum class DamagedFile {
    MoveAside,  // rename it to "<path>.damaged" and log a warning naming both (the default)
    Leave,      // leave it where it is and log nothing
};

template <SerializableRecord T>
struct RecordLoad {
    enum Status { Loaded, Missing, Damaged, Unreadable };
    Status status = Missing;
    std::optional<T> record;  // set only when Loaded
    std::string reason;       // why it is Damaged or Unreadable
    std::string keptAs;       // where a damaged file was moved, when it was
};

// Logs the warning for a damaged record file and moves it aside; returns the new path (empty when
// it could not be moved, which is logged too).
std::string KeepDamagedFile(const std::string& path, const std::string& reason);

template <SerializableRecord T>
RecordLoad<T> LoadRecordFile(const std::string& path, std::string_view typeName,
                             DamagedFile damaged = DamagedFile::MoveAside) {
    RecordLoad<T> out;
    std::string bytes;
    switch (ReadWholeFile(path, bytes, out.reason, kMaxRecordFileBytes)) {
        case ReadResult::Missing:
            out.status = RecordLoad<T>::Missing;
            return out;
        case ReadResult::Failed:
            out.status = RecordLoad<T>::Unreadable;
            return out;
        case ReadResult::TooLarge:
            break;
        case ReadResult::Ok:
            out.record = DecodeRecord<T>(bytes, typeName, out.reason);
            break;
    }
    if (out.record) {
        out.status = RecordLoad<T>::Loaded;
        return out;
    }
    out.status = RecordLoad<T>::Damaged;
    if (damaged == DamagedFile::MoveAside) out.keptAs = KeepDamagedFile(path, out.reason);
    return out;
}

}  // namespace engine
