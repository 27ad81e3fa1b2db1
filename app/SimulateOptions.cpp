/*
 * Turns the words after "simulate" into a SimulateOptions and an error text. The Read functions
 * each take one flag's value and return an empty string on success or the message to show;
 * FlagTable::Parse runs them and hands back the outcome. Checks that need several flags, and
 * defaults worked out at run time, follow once parsing is over. CheckStartLevels stands apart
 * because it needs the loaded design data, which the parser does not have.
 */
#include "app/SimulateOptions.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "app/CommandLine.h"
#include "app/Decimal.h"
#include "app/Flags.h"
#include "game/data/GameDataScriptable.h"

namespace app {

namespace {

// Empty pieces are kept: "a,,b" gives three parts with an empty one in the middle, and an empty
// text gives one empty part. The callers therefore see stray commas and can refuse them.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // After the last comma `comma` is npos, so the length is far too large and substr cuts it
        // at the end of the text.
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// Clearing first makes the flag replace the default list and not add to it. A name given twice
// stays in twice and counts twice in the size of the plan. After an error the list may hold just
// the names before the bad one.
std::string ReadSkills(const std::string& v, std::vector<Skill>& skills) {
    skills.clear();
    for (const std::string& name : SplitList(v)) {
        const auto s = ParseSkill(name);
        if (!s)
            return "--skill takes perfect, good, casual or random (or a list joined by commas), not " +
                   Quoted(name);
        skills.push_back(*s);
    }
    return "";
}

std::string ReadPolicies(const std::string& v, std::vector<Policy>& policies) {
    policies.clear();
    for (const std::string& name : SplitList(v)) {
        const auto p = ParsePolicy(name);
        if (!p)
            return "--policy takes cheapest, strength-first, balanced or none (or a list joined by "
                   "commas), not " +
                   Quoted(name);
        policies.push_back(*p);
    }
    return "";
}

// Both ends are allowed: 75 passes and 75.5 does not. `out` is set only on success, so an empty
// value means no angle was given, while 0 is a real angle.
std::string ReadAngle(const std::string& v, std::optional<float>& out) {
    double angle = 0.0;
    if (!ParseDecimal(v, angle) || std::fabs(angle) > 75.0)
        return "--angle takes a marker angle in degrees from -75 to 75, not " + Quoted(v);
    out = static_cast<float>(angle);
    return "";
}

// All three numbers are read before any option is set, so a bad list changes nothing. "3,0,5" sets
// strength 3 and bounce 5 and leaves speed alone. The limit of 1000 is only a first bound;
// CheckStartLevels compares with the levels the design has.
std::string ReadLevels(const std::string& v, SimulateOptions& o) {
    const std::vector<std::string> parts = SplitList(v);
    long long lv[3] = {0, 0, 0};
    // The size is tested first because the later tests index all three parts.
    if (parts.size() != 3 || !ParseWhole(parts[0], 0, 1000, lv[0]) || !ParseWhole(parts[1], 0, 1000, lv[1]) ||
        !ParseWhole(parts[2], 0, 1000, lv[2]))
        return "--levels takes three levels STRENGTH,SPEED,BOUNCE (0 keeps one), not " + Quoted(v);
    o.startStrength = static_cast<int>(lv[0]);
    o.startSpeed = static_cast<int>(lv[1]);
    o.startBounce = static_cast<int>(lv[2]);
    return "";
}

// Checks only the form and range of the two numbers. Whether they fit the plan depends on other
// flags, which may come later on the command line, so ParseSimulateCommandLine tests that.
std::string ReadPart(const std::string& v, std::optional<PlayerPart>& part) {
    const std::vector<std::string> parts = SplitList(v);
    long long first = 0, count = 0;
    if (parts.size() != 2 || !ParseWhole(parts[0], 0, 100000000, first) ||
        !ParseWhole(parts[1], 1, 100000000, count))
        return "--part takes FIRST,COUNT (the first player of the plan, from 0, and how many), not " +
               Quoted(v);
    part = PlayerPart{static_cast<int>(first), static_cast<int>(count)};
    return "";
}

}  // namespace

// The result is at least 1, so it can be used directly as the number of players to run at a time.
int UsableCores() {
    // The cores this process may run on (taskset, a container's cpuset), not every core the machine has.
#ifndef __EMSCRIPTEN__  // the browser build's C library has no sched_getaffinity
    cpu_set_t set;
    CPU_ZERO(&set);
    // Falls through to the thread count when the call fails, as it can on a machine with more
    // cores than cpu_set_t has room for.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
    // hardware_concurrency may return 0 when the count is unknown.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The tool words in the first lines are taken by RunSimulate before the parser runs, so they must
// be kept in step with its kTools table by hand.
std::string SimulateUsageText() {
    return "usage:\n"
           "sixer simulate compare A B [study flags]      (two designs side by side; --help there)\n"
           "sixer simulate sweep --path P --values V,...  (one design value; --help there)\n"
           "sixer simulate value [--progression DIR]      (each upgrade level's worth; --help there)\n"
           "sixer simulate cluster study|sweep|compare|value ...   (on a Dask cluster; --help there)\n"
           "sixer simulate [--players N] [--rounds R] [--skill perfect|good|casual|random[,...]]\n"
           "               [--policy cheapest|strength-first|balanced|none[,...]] [--seed S]\n"
           "               [--content-dir DIR] [--out DIR] [--jobs J] [--angle A] [--levels S,P,B]\n"
           "               [--part FIRST,COUNT] [--study-only] [--no-boosters] [--no-report] [--help]\n"
           "  N players for every skill and policy named play R rounds each of the real game headless.\n"
           "  --jobs J plays J players at a time (default: one per core this process may use).\n"
           "  --angle A taps at the marker angle A (degrees, 0 the centre) instead of the skill's draws;\n"
           "  --levels sets the strength, speed and bounce levels before the first round (0 keeps one);\n"
           "  --no-boosters lays no boosters, so a study measures the shots without kicks.\n"
           "  --part F,C plays only the players F to F+C-1 of the plan (skills, then policies, then\n"
           "  players), numbered as in the whole study: a shard of a study run on many machines.\n"
           "  --study-only writes DIR/study.json and plays nobody.\n"
           "  Writes DIR/rounds.csv and DIR/study.json (where the rows came from), then DIR/summary.json,\n"
           "  plots and DIR/report.html (default DIR: simulation).\n";
}

// The options come back filled in even when `error` is set, so the caller must look at `error`
// before using them.
SimulateParse ParseSimulateCommandLine(const std::vector<std::string>& args) {
    SimulateParse r;
    SimulateOptions& o = r.options;
    FlagTable flags;
    flags.Switch({"--help", "-h"}, [&] { o.help = true; });
    flags.Switch({"--no-report"}, [&] { o.report = false; });
    flags.Switch({"--study-only"}, [&] { o.studyOnly = true; });
    flags.Switch({"--no-boosters"}, [&] { o.boosters = false; });
    flags.Whole("--players", 1, 10000, [&](long long n) { o.players = static_cast<int>(n); });
    flags.Whole("--rounds", 1, 100000, [&](long long n) { o.rounds = static_cast<int>(n); });
    flags.Whole("--jobs", 1, 1024, [&](long long n) { o.jobs = static_cast<int>(n); });
    // The upper limit is the largest uint32_t, so the cast loses nothing.
    flags.Whole("--seed", 0, 4294967295LL, [&](long long n) { o.seed = static_cast<uint32_t>(n); });
    flags.Value("--skill", [&](const std::string& v) { return ReadSkills(v, o.skills); });
    flags.Value("--policy", [&](const std::string& v) { return ReadPolicies(v, o.policies); });
    flags.Path("--content-dir", "a directory", o.contentDir);
    flags.Path("--out", "a directory", o.outDir);
    flags.Value("--angle", [&](const std::string& v) { return ReadAngle(v, o.angle); });
    flags.Value("--levels", [&](const std::string& v) { return ReadLevels(v, o); });
    flags.Value("--part", [&](const std::string& v) { return ReadPart(v, o.part); });
    r.error = flags.Parse(args);
    // Counted after parsing so that the order of the flags does not matter. With 100 players, two
    // skills and three policies the plan has 600: --part 500,100 just fits, and 501,100 goes past
    // the end. The sums use long long so that large values cannot overflow an int.
    const long long planned = static_cast<long long>(o.players) * static_cast<long long>(o.skills.size()) *
                              static_cast<long long>(o.policies.size());
    if (r.error.empty() && o.part && o.part->first + static_cast<long long>(o.part->count) > planned)
        r.error = "--part " + std::to_string(o.part->first) + "," + std::to_string(o.part->count) +
                  " goes past the study's " + std::to_string(planned) + " players";
    if (o.contentDir.empty()) o.contentDir = DefaultContentDir();
    // --jobs takes nothing below 1, so 0 here means the flag was not given.
    if (o.jobs == 0) o.jobs = UsableCores();
    return r;
}

// Stops at the first level the design lacks and names it in `error`. A design with five speed
// levels accepts 5 and refuses 6.
bool CheckStartLevels(const SimulateOptions& o, const GameDataScriptable& design, std::string& error) {
    const struct {
        ParameterType type;
        int level;
        const char* name;
    } wanted[] = {{ParameterType::STRENGTH, o.startStrength, "strength"},
                  {ParameterType::SPEED, o.startSpeed, "speed"},
                  {ParameterType::BOUNCE, o.startBounce, "bounce"}};
    for (const auto& w : wanted) {
        // 0 keeps the design's own start, so it needs no entry to exist.
        if (w.level == 0) continue;
        const auto& params = design._ParameterDataContainer;
        const auto p = std::find_if(params.begin(), params.end(), [&](const ParameterDataContainer& c) {
            return c._ParameterType == w.type;
        });
        // A parameter the design does not list counts as having no levels, so asking for any start
        // level of it is refused with a message and the end iterator is not read.
        const size_t levels = p == params.end() ? 0 : p->_LevelValuePercentageContainerList.size();
        if (static_cast<size_t>(w.level) <= levels) continue;
        error = "--levels: the design data (" + o.contentDir + ") has " + std::to_string(levels) + " " +
                w.name + " levels, so it cannot start at " + std::to_string(w.level);
        return false;
    }
    return true;
}

}  // namespace app
