#pragma once
// The command line of `sixer`. This contract stays stable; see UsageText().
#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    int framesPerSecond = 60;
    std::string dataDir;  // resolved default when not given
    bool dataDirGiven = false;
    std::string contentDir;  // the game's content (design data); resolved default when not given
    bool contentDirGiven = false;
    uint32_t seed = 1;
    bool seedGiven = false;
    std::string scriptPath;  // "-" for standard input
    std::string logPath;
    std::string screenshotPath;  // PNG of the last drawn frame, written at exit
    double maxSeconds = -1.0;  // < 0: no limit
    bool quiet = false;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the line was good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
// $XDG_DATA_HOME/sixer, else ~/.local/share/sixer, else ./sixer-data.
std::string DefaultDataDir();
// "content" beside the binary when it holds the design data, else the source tree's content.
std::string DefaultContentDir();

}  // namespace app
