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
    // The calendar time (seconds since 1970) the run starts at, for offline earnings; without it a
    // window reads the system clock and a headless run none.
    long long clock = 0;
    bool clockGiven = false;
    std::string scriptPath;  // "-" for standard input
    std::string logPath;
    std::string screenshotPath;  // PNG of the last drawn frame, written at exit
    double maxSeconds = -1.0;    // < 0: no limit
    std::string replayPath;      // play this replay back
    bool replayAnyway = false;   // even when its version or design data differs
    std::string recordPath;      // write this run's replay here at exit
    // The window: its size in points (0: the default), full screen, the frame-time log, the
    // multisampling (-1: chosen by the renderer) and the 3D view's scale (0: chosen by the renderer).
    int windowWidth = 0, windowHeight = 0;
    bool fullscreen = false;
    bool fpsLog = false;
    int msaa = -1;
    float renderScale = 0.0f;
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
