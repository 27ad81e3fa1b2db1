/*
 * Turns the argument list into an Options value. Each flag is registered with a handler that
 * writes into the result, and one parse then runs them over the arguments. Checks on combinations
 * of flags follow, and a check that can refuse runs only while no error is set, so the first
 * problem found is the one reported. The default directories are worked out last, from the
 * environment and the place of the binary. Nothing is printed here: the caller gets the message in
 * the result.
 */
#include "app/CommandLine.h"

#include "app/Decimal.h"
#include "app/Flags.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace app {

namespace {

// The flags that only mean something in the window (headless runs draw nothing).
constexpr const char* kWindowFlags[] = {"--screenshot", "--window-size",  "--fullscreen",
                                        "--msaa",       "--render-scale", "--fps-log"};

}  // namespace

std::string DefaultDataDir() {
#ifdef __EMSCRIPTEN__
    return "/data";  // the page keeps it in the browser's IndexedDB
#endif
    // A relative XDG_DATA_HOME is invalid by the XDG rules (it would move with the working directory).
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/sixer";
    // An empty HOME is passed over, since it would put the data in /.local/share at the root of
    // the disk.
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/sixer";
    return "sixer-data";
}

std::string DefaultContentDir() {
#ifdef __EMSCRIPTEN__
    return SIXER_SOURCE_CONTENT_DIR;  // /content, packed with the page
#endif
    // With an error code the file system calls report failure instead of throwing, so an
    // unreadable link or a missing file just leads to the built-in path.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path beside = exe.parent_path() / "content";
        // For a binary at /opt/game/sixer this looks for /opt/game/content/data/GameData.json. A
        // content folder without that file is not taken.
        if (std::filesystem::is_regular_file(beside / "data" / "GameData.json", ec)) return beside.string();
    }
    return SIXER_SOURCE_CONTENT_DIR;
}

// Written by hand, apart from the flag table in ParseCommandLine: a new flag has to be added in
// both places.
std::string UsageText() {
    return "usage:\n"
           "sixer [--headless] [--frames-per-second N] [--data-dir DIR] [--content-dir DIR] [--seed N]\n"
           "      [--script FILE|-] [--log FILE] [--max-seconds S] [--screenshot FILE] [--quiet] [--help]\n"
           "      [--window-size WxH] [--fullscreen] [--msaa N] [--render-scale F] [--fps-log] [--version]\n"
           "      [--record FILE] [--replay FILE [--replay-anyway]]\n"
           "      [--clock SECONDS]\n"
           "script lines (one per line, # starts a comment):\n"
           "  wait S | wait-frames N | wait-state NAME [TIMEOUT] | tap | click PATH | key NAME\n"
           "  wait-marker LO HI [TIMEOUT] | screenshot FILE | dump FILE | reload-design [FILE] | quit\n"
           "sixer simulate [...]: a balancing study; see 'sixer simulate --help'\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    FlagTable flags;
    flags.Switch({"--headless"}, [&] { o.headless = true; });
    flags.Switch({"--quiet"}, [&] { o.quiet = true; });
    flags.Switch({"--help", "-h"}, [&] { o.help = true; });
    flags.Switch({"--version"}, [&] { o.version = true; });
    // The lower bound of 1 matters: a headless run divides by this number to get its frame time.
    flags.Whole("--frames-per-second", 1, 1000,
                [&](long long n) { o.framesPerSecond = static_cast<int>(n); });
    flags.Path("--data-dir", "a directory", o.dataDir);
    flags.Path("--content-dir", "a directory", o.contentDir);
    flags.Whole("--seed", 0, std::numeric_limits<uint32_t>::max(), [&](long long n) {
        o.seed = static_cast<uint32_t>(n);
        o.seedGiven = true;
    });
    // Up to the year 3000: the offline earnings' clock in seconds since 1970.
    flags.Whole("--clock", 1, 32503680000LL, [&](long long n) {
        o.clock = n;
        o.clockGiven = true;
    });
    flags.Path("--script", "a file (or - for standard input)", o.scriptPath);
    flags.Path("--log", "a file", o.logPath);
    flags.Path("--screenshot", "a file name", o.screenshotPath);
    flags.Path("--record", "a file name", o.recordPath);
    flags.Path("--replay", "a replay file", o.replayPath);
    flags.Switch({"--replay-anyway"}, [&] { o.replayAnyway = true; });
    flags.Value("--window-size", [&](const std::string& v) {
        const size_t x = v.find('x');
        long long w = 0, h = 0;
        // "1280x720" splits at index 4 into "1280" and "720". Both sizes are stored only after
        // both have parsed, so a refused value changes neither.
        if (x == std::string::npos || !ParseWhole(v.substr(0, x), 1, 16384, w) ||
            !ParseWhole(v.substr(x + 1), 1, 16384, h))
            return "--window-size takes WIDTHxHEIGHT in points from 1 to 16384, not " + Quoted(v);
        o.windowWidth = static_cast<int>(w);
        o.windowHeight = static_cast<int>(h);
        return std::string();
    });
    flags.Switch({"--fullscreen"}, [&] { o.fullscreen = true; });
    flags.Switch({"--fps-log"}, [&] { o.fpsLog = true; });
    flags.Value("--msaa", [&](const std::string& v) {
        long long n = 0;
        // A power of two shares no bit with the number below it: 8 & 7 is 0 and passes, 6 & 5 is 4
        // and is refused. 0 passes too, as off.
        if (!ParseWhole(v, 0, 16, n) || (n & (n - 1)) != 0)
            return "--msaa takes 0 (off), 1, 2, 4, 8 or 16 samples, not " + Quoted(v);
        o.msaa = static_cast<int>(n);
        return std::string();
    });
    flags.Value("--render-scale", [&](const std::string& v) {
        double f = 0.0;
        // NaN would slip past both comparisons, so the range relies on ParseDecimal refusing
        // "nan".
        if (!ParseDecimal(v, f) || f < 0.25 || f > 1.0)
            return "--render-scale takes a number from 0.25 to 1, not " + Quoted(v);
        o.renderScale = static_cast<float>(f);
        return std::string();
    });
    flags.Value("--max-seconds", [&](const std::string& v) {
        double seconds = 0.0;
        // A negative limit is refused because a value below zero in maxSeconds stands for no
        // limit; 0 is a real limit.
        if (!ParseDecimal(v, seconds) || seconds < 0.0 || seconds >= 1e9)
            return "--max-seconds takes a decimal number of seconds, not " + Quoted(v);
        o.maxSeconds = seconds;
        return std::string();
    });
    std::vector<std::string> given;
    // The handlers run here, and the names of the flags used are collected in `given` for the
    // checks below. Those need the names because a value equal to its default would not show that
    // a flag was typed.
    r.error = flags.Parse(args, &given);
    // Has to come before the defaults are filled in below, after which neither path tells whether
    // it was given.
    o.dataDirGiven = !o.dataDir.empty();
    o.contentDirGiven = !o.contentDir.empty();
    if (r.error.empty() && o.headless) {
        // Refused rather than ignored, as a screenshot is: a headless run would silently not do it.
        for (const std::string& flag : given)
            if (std::find(std::begin(kWindowFlags), std::end(kWindowFlags), flag) != std::end(kWindowFlags)) {
                r.error = flag + " needs the window: headless runs draw nothing";
                break;
            }
    }
    if (r.error.empty() && !o.replayPath.empty()) {
        // A replay brings its own seed and frame rate; a flag that would change them is refused.
        for (const std::string& flag : given)
            if (flag == "--seed" || flag == "--frames-per-second") {
                r.error = flag + " cannot go with --replay: a replay plays with the one it was recorded with";
                break;
            }
    }
    if (r.error.empty() && o.replayAnyway && o.replayPath.empty())
        r.error = "--replay-anyway goes with --replay FILE";
    // Done even when there is an error, and only for a directory that was not given.
    if (!o.dataDirGiven) o.dataDir = DefaultDataDir();
    if (!o.contentDirGiven) o.contentDir = DefaultContentDir();
    return r;
}

}  // namespace app
