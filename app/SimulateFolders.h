#pragma once
// Where a study keeps its players' logs (DIR/logs/player-N.log). The output folder may be one the user
// keeps other things in, so only what a study writes is removed.
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/core/Log.h"

namespace app {

std::filesystem::path PlayerLogFile(const std::filesystem::path& outDir, int index);

// A player's warnings and errors go to its own file (the game logs some diagnostics as errors; on
// the terminal they would bury the progress line).
class PlayerLogSink : public engine::LogSink {
  public:
    explicit PlayerLogSink(const std::filesystem::path& file) : out_(file, std::ios::trunc) {}
    void Write(engine::LogLevel level, std::string_view line) override;

  private:
    std::ofstream out_;
};

// The last study's player logs (DIR/logs/player-N.log), not the folder or anything else in it.
void RemoveOldPlayerLogs(const std::filesystem::path& outDir);

}  // namespace app
