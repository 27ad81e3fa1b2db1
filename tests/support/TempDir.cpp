/*
 * Makes a uniquely named folder for each object and deletes it with the object; the derived type
 * also points the engine's data path and preferences at that folder while it lives.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/persist/PlayerPrefs.h"
#include "engine/persist/SaveWriter.h"
#include "engine/platform/Application.h"

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string and holds
    // the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "sixer-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
    path = pattern;
}

TempDir::~TempDir() {
    engine::SaveWriter::Shared().Drain();  // writes handed over still land here
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

DataDirectory::DataDirectory() {
    engine::Application::SetPersistentDataPath(path);
    engine::PlayerPrefs::Reopen();
}

DataDirectory::~DataDirectory() {
    // This body runs before ~TempDir, so the path is cleared before the folder is removed.
    engine::Application::SetPersistentDataPath("");
    engine::PlayerPrefs::Reopen();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
