#pragma once
// Where a study's rows came from: its options, the command that replays them, the build and hashes
// of the design data and of the whole content folder. Written beside rounds.csv as study.json; the
// report copies it into summary.json and shows it at the top.
#include <string>

#include "app/SimulateOptions.h"

namespace app {

// SHA-256 of a file's bytes, in hex; empty with `error` set when it cannot be read.
std::string Sha256OfFile(const std::string& path, std::string& error);
// SHA-256 of a folder: its regular files in the byte order of their relative paths ('/' between
// names), each as the path, a NUL, its size in decimal, a NUL and its bytes. tools/study.py hashes
// a folder the same way.
std::string Sha256OfFolder(const std::string& dir, std::string& error);

// The `sixer simulate` command that plays the same rows (the flags that change them, in a fixed
// order; not --out, --jobs or --no-report).
std::string ReplayCommand(const SimulateOptions& o);

// study.json's text (sorted keys, one space of indent); false with `error` when a hash could not be
// made.
bool StudyJson(const SimulateOptions& o, std::string& text, std::string& error);

}  // namespace app
