#pragma once
// Whole-file reads and writes that never leave a half-written file behind.
//
// WriteFileAtomically writes the bytes to a temporary file beside the target, flushes it to the
// disk, renames it over the target and flushes the folder. A reader (also after the process was
// killed at any instant, or the machine lost power) sees either the old whole file or the new one.
#include <string>
#include <string_view>

namespace engine {

// False with `error` set ("<path>: <reason>") when any step fails; the old file is then untouched.
// The temporary file is "<path>.tmp-" and six random characters, unique for every write.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

inline constexpr const char* kTemporaryMark = ".tmp-";
// Whether a file name is one of WriteFileAtomically's temporary files (left behind by a kill).
bool IsTemporaryFile(std::string_view name);

enum class ReadResult { Ok, Missing, Failed, TooLarge };
// Reads the whole file into `bytes`. Missing is not an error; Failed sets `error`. A file of more
// than `maxBytes` is TooLarge (with `error`) and not read at all (its size is looked at first, so a
// sparse file of 40 GB costs nothing).
ReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string& error, size_t maxBytes);

// Opens `path` for appending (reading too), made when missing: never through a symbolic link, never
// a file with other names (a hard link of the save would be appended to), never anything but a
// regular file. The descriptor, or -1 with `error` set.
int OpenForAppending(const std::string& path, std::string& error);

bool FileExists(const std::string& path);
// Removes the file; a missing file is not an error.
bool DeleteFile(const std::string& path, std::string& error);

// Moves a file that could not be read aside, to "<path>.damaged" (or "<path>.damaged-2", -3... when
// that name is taken), so nothing in it is lost when a fresh file is written. Returns the new path,
// or an empty text (with `error`) when the move failed.
std::string MoveAside(const std::string& path, std::string& error);

}  // namespace engine
