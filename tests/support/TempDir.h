#pragma once
// A fresh folder of its own for one test (a unique name under the system's temporary folder),
// removed with everything in it afterwards, so tests run in parallel never share a file.
#include <filesystem>
#include <string>

struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return path + "/" + name; }
    std::filesystem::path Path() const { return path; }
    std::string path;
};

// The game's data directory while it lives: a TempDir that is the persistent data path, with the
// preferences reopened from it (a fresh install); afterwards no data directory is set.
struct DataDirectory : TempDir {
    DataDirectory();
    ~DataDirectory();
};

void WriteText(const std::string& path, const std::string& text);
std::string ReadText(const std::string& path);
