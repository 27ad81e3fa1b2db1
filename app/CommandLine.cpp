#include "app/CommandLine.h"

#include "app/Decimal.h"
#include "engine/persist/JsonText.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace app {

namespace {

bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

bool ParseSeconds(const std::string& text, double& out) {
    return ParseDecimal(text, out) && out >= 0.0 && out < 1e9;
}

// The offending text, cut to a readable length with control bytes escaped.
std::string Quoted(const std::string& text) { return "'" + engine::Printable(text) + "'"; }

}  // namespace

std::string DefaultDataDir() {
#ifdef __EMSCRIPTEN__
    return "/data";  // the page keeps it in the browser's IndexedDB
#endif
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/sixer";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/sixer";
    return "sixer-data";
}

std::string DefaultContentDir() {
#ifdef __EMSCRIPTEN__
    return SIXER_SOURCE_CONTENT_DIR;  // /content, packed with the page
#endif
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path beside = exe.parent_path() / "content";
        if (std::filesystem::is_regular_file(beside / "data" / "GameData.json", ec)) return beside.string();
    }
    return SIXER_SOURCE_CONTENT_DIR;
}

std::string UsageText() {
    return "usage:\n"
           "sixer [--headless] [--frames-per-second N] [--data-dir DIR] [--content-dir DIR] [--seed N]\n"
           "      [--script FILE|-] [--log FILE] [--max-seconds S] [--screenshot FILE] [--quiet] [--help]\n"
           "      [--window-size WxH] [--fullscreen] [--msaa N] [--render-scale F] [--fps-log] [--version]\n"
           "script lines (one per line, # starts a comment):\n"
           "  wait S | wait-frames N | wait-state NAME [TIMEOUT] | tap | click PATH | key NAME\n"
           "  wait-marker LO HI [TIMEOUT] | screenshot FILE | dump FILE | quit\n"
           "sixer simulate [...]: a balancing study; see 'sixer simulate --help'\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    auto value = [&](size_t& i, const std::string& flag, std::string& out) {
        if (i + 1 >= args.size()) {
            r.error = flag + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        std::string v;
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--frames-per-second") {
            if (!value(i, a, v)) break;
            if (!ParseInt(v, 1, 1000, n))
                r.error = "--frames-per-second takes a whole number from 1 to 1000, not " + Quoted(v);
            o.framesPerSecond = static_cast<int>(n);
        } else if (a == "--data-dir") {
            if (!value(i, a, v)) break;
            if (v.empty()) r.error = "--data-dir needs a directory";
            o.dataDir = v;
            o.dataDirGiven = true;
        } else if (a == "--content-dir") {
            if (!value(i, a, v)) break;
            if (v.empty()) r.error = "--content-dir needs a directory";
            o.contentDir = v;
            o.contentDirGiven = true;
        } else if (a == "--seed") {
            if (!value(i, a, v)) break;
            if (!ParseInt(v, 0, std::numeric_limits<uint32_t>::max(), n))
                r.error = "--seed takes a whole number from 0 to 4294967295, not " + Quoted(v);
            o.seed = static_cast<uint32_t>(n);
            o.seedGiven = true;
        } else if (a == "--script") {
            if (!value(i, a, v)) break;
            o.scriptPath = v;
        } else if (a == "--log") {
            if (!value(i, a, v)) break;
            o.logPath = v;
        } else if (a == "--screenshot") {
            if (!value(i, a, v)) break;
            if (v.empty()) r.error = "--screenshot needs a file name";
            o.screenshotPath = v;
        } else if (a == "--window-size") {
            if (!value(i, a, v)) break;
            const size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), 1, 16384, w) || !ParseInt(v.substr(x + 1), 1, 16384, h))
                r.error = "--window-size takes WIDTHxHEIGHT in points from 1 to 16384, not " + Quoted(v);
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--fps-log") {
            o.fpsLog = true;
        } else if (a == "--msaa") {
            if (!value(i, a, v)) break;
            if (!ParseInt(v, 0, 16, n) || (n & (n - 1)) != 0)
                r.error = "--msaa takes 0 (off), 1, 2, 4, 8 or 16 samples, not " + Quoted(v);
            o.msaa = static_cast<int>(n);
        } else if (a == "--render-scale") {
            if (!value(i, a, v)) break;
            double f = 0.0;
            if (!ParseSeconds(v, f) || f < 0.25 || f > 1.0)
                r.error = "--render-scale takes a number from 0.25 to 1, not " + Quoted(v);
            o.renderScale = static_cast<float>(f);
        } else if (a == "--max-seconds") {
            if (!value(i, a, v)) break;
            if (!ParseSeconds(v, o.maxSeconds)) r.error = "--max-seconds takes a decimal number of seconds, not " + Quoted(v);
        } else {
            r.error = "unknown option " + Quoted(a);
        }
    }
    if (!o.dataDirGiven) o.dataDir = DefaultDataDir();
    if (!o.contentDirGiven) o.contentDir = DefaultContentDir();
    return r;
}

}  // namespace app
