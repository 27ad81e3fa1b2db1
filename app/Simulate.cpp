/*
 * Runs a balance study: many simulated players, each in a forked process of its own, with their
 * rounds collected into one CSV file. RunSimulate checks the options, the design data and the
 * output folder first, then RunPlayers forks the children and reads their rows from pipes. A
 * player's index in the plan ties everything together: its data folder, its log file and its slot
 * in `rows`. The CSV is written only after every player has delivered all its rounds, and the
 * Python report is made from that file. A quit signal or one failed player ends the study without
 * results.
 */
#include "app/Simulate.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "app/Decimal.h"
#include "app/Flags.h"
#include "app/QuitSignal.h"
#include "app/ScriptRunner.h"
#include "content/ContentTemplates.h"
#include "content/data/DesignData.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/persist/PlayerPrefs.h"
#include "engine/persist/SaveWriter.h"
#include "engine/platform/Application.h"

// Handed to posix_spawnp, so that python3 runs with this program's environment.
extern char** environ;

namespace app {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Keeps empty parts: "a,,b" gives "a", "" and "b", and an empty text gives one empty part. The
// callers thus get to see a stray comma and can refuse it.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // For the last part `comma` is npos and the length is huge; substr cuts it at the end of
        // the text.
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// A player's place in the study: which skill, policy and seed it plays with.
struct PlannedPlayer {
    Skill skill;
    Policy policy;
    int k;  // index within its skill and policy
};

// Skill varies slowest and k fastest, and the position in this list becomes the player's index.
// With two skills, one policy and three players, k = 1 of the second skill is index 1 * 3 + 1 = 4.
std::vector<PlannedPlayer> Plan(const SimulateOptions& o) {
    std::vector<PlannedPlayer> plan;
    for (Skill s : o.skills)
        for (Policy p : o.policies)
            for (int k = 0; k < o.players; ++k) plan.push_back({s, p, k});
    return plan;
}

// A player's warnings and errors go to its own file in DIR/logs (the game logs some diagnostics as
// errors; on the terminal they would bury the progress line).
class PlayerLogSink : public engine::LogSink {
  public:
    explicit PlayerLogSink(const fs::path& file) : out_(file, std::ios::trunc) {}
    void Write(engine::LogLevel level, std::string_view line) override {
        // Relies on the log levels being ordered by weight, with everything below Warning dropped.
        if (level < engine::LogLevel::Warning) return;
        out_ << engine::LogLevelName(level) << ": " << line << '\n';
    }

  private:
    std::ofstream out_;
};

// A pipe may take only part of the text, and a signal may interrupt the call, so it goes on from
// `done` until all is written. When the pipe is full, the write waits for the parent to read.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The child's whole life: one player, its rows written to `fd` one line per round.
[[noreturn]] void RunChild(const SimulateOptions& o, const PlannedPlayer& planned, int index, int fd) {
    // Each player has its own folder, so saves of players running side by side never mix. It is
    // emptied first, because progress left by an earlier study would change the game this player
    // starts with.
    const fs::path dataDir = fs::path(o.outDir) / ".players" / std::to_string(index);
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir, ec);
    engine::Log::ClearSinks();
    fs::create_directories(fs::path(o.outDir) / "logs", ec);
    engine::Log::AddSink(std::make_shared<PlayerLogSink>(fs::path(o.outDir) / "logs" /
                                                         ("player-" + std::to_string(index) + ".log")));
    // Set before the store is touched, so that the preferences are those of this player's folder.
    engine::Application::SetPersistentDataPath(dataDir.string());
    engine::PlayerPrefs::store();

    PlayerSetup setup;
    setup.player = index;
    // Depends on the study seed and k, not on skill or policy: player k of every group gets the
    // same seed, so the groups can be compared on equal terms.
    setup.seed = PlayerSeed(o.seed, planned.k);
    setup.skill = planned.skill;
    setup.policy = planned.policy;
    setup.rounds = o.rounds;
    setup.angle = o.angle;
    setup.startStrength = o.startStrength;
    setup.startSpeed = o.startSpeed;
    setup.startBounce = o.startBounce;
    setup.game.headless = true;
    setup.game.dataDir = dataDir.string();
    setup.game.contentDir = o.contentDir;
    setup.game.seed = setup.seed;

    std::string error;
    // Once a write has failed this stays false and no further row is sent, since a gap in the rows
    // would be worse than an early end. It also makes the exit code 1.
    bool written = true;
    const bool ok = PlaySimulatedPlayer(
        setup, [&](const RoundRow& row) { written = written && WriteAll(fd, RoundCsvLine(row) + "\n"); },
        error);
    // Everything the player's game handed over reaches its folder before the folder goes.
    engine::PlayerPrefs::Save();
    engine::SaveWriter::Shared().Drain();
    engine::Analytics::Flush();
    if (!ok) std::fprintf(stderr, "sixer simulate: player %d stopped: %s\n", index, error.c_str());
    // The parent sees the end of the rows here and then waits for the process, so the clearing up
    // below is still finished before the player counts as done.
    close(fd);
    engine::Log::ClearSinks();  // closes the player's log file, which _exit would not flush
    fs::remove_all(dataDir, ec);
    // Skip the parent's static state and buffered output, which the fork copied.
    _exit(ok && written ? 0 : 1);
}

// The parent's view of one running player. An `fd` of -1 marks a player that has been waited for;
// RunPlayers drops it at the end of the pass.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    int index = 0;
    std::string pending;  // a line not yet ended
};

// Rounds first and then picks the units, so 59.6 becomes 60 and prints "1m00s", not "60s". From an
// hour up the seconds are left out: 3725 prints "1h02m".
std::string Duration(double seconds) {
    const long s = std::lround(std::max(0.0, seconds));
    char buf[32];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%ldh%02ldm", s / 3600, (s / 60) % 60);
    else if (s >= 60)
        std::snprintf(buf, sizeof buf, "%ldm%02lds", s / 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%lds", s);
    return buf;
}

// Runs the players, at most `jobs` at a time; rows[i] receives player i's lines in round order.
bool RunPlayers(const SimulateOptions& o, const std::vector<PlannedPlayer>& plan,
                std::vector<std::vector<std::string>>& rows) {
    const int total = static_cast<int>(plan.size());
    // Needs more than 32 bits: 10000 players with 100000 rounds are 1000000000 for one skill and
    // policy alone, and three such groups already pass the int range.
    const long long totalRounds = static_cast<long long>(total) * o.rounds;
    // The progress line rewrites itself with terminal codes, which would only clutter a file or a
    // pipe.
    const bool showProgress = isatty(STDERR_FILENO) != 0;
    std::vector<Child> running;
    int next = 0, finished = 0;
    long long roundsDone = 0;
    bool failed = false, stopping = false;
    const Clock::time_point start = Clock::now();
    Clock::time_point lastShown{};
    // Emptied before the first fork; text still in these buffers would be copied into every child
    // and could be printed again from there.
    std::fflush(stdout);
    std::fflush(stderr);

    auto progress = [&](bool force) {
        if (!showProgress) return;
        const Clock::time_point now = Clock::now();
        // Redraws at most four times a second, unless forced for the final state.
        if (!force && now - lastShown < std::chrono::milliseconds(250)) return;
        lastShown = now;
        const double elapsed = std::chrono::duration<double>(now - start).count();
        // The average since the start. After 200 of 1000 rounds in 10 seconds it is 20 per second,
        // so the 800 left give "40s".
        const double rate = elapsed > 0 ? static_cast<double>(roundsDone) / elapsed : 0.0;
        const std::string left =
            rate > 0 ? Duration(static_cast<double>(totalRounds - roundsDone) / rate) : "?";
        std::fprintf(stderr,
                     "\r\033[Ksimulate: players %d/%d, rounds %lld/%lld, %.1f rounds/s, about %s left",
                     finished, total, roundsDone, totalRounds, rate, left.c_str());
        std::fflush(stderr);
    };

    // After a failure no new player starts, but the loop goes on until the running ones have been
    // read to their end and waited for.
    while ((next < total && !failed) || !running.empty()) {
        while (!failed && next < total && static_cast<int>(running.size()) < o.jobs) {
            int fds[2];
            if (pipe(fds) != 0) {
                std::fprintf(stderr, "sixer simulate: cannot start a player: %s\n", std::strerror(errno));
                failed = true;
                break;
            }
            const pid_t pid = fork();
            if (pid == 0) {
                RestoreQuitSignals();  // the parent stops the study; a player just ends
                close(fds[0]);
                // These are copies of the other players' read ends. If they stayed open, those
                // pipes would still have a reader after the parent had gone, and their players
                // could block on a full pipe instead of failing.
                for (const Child& c : running) close(c.fd);
                RunChild(o, plan[static_cast<size_t>(next)], next, fds[1]);
            }
            // The parent's copy of the write end must go, or read would never report the end of
            // this player's rows. It is closed before the fork's result is looked at, so a failed
            // fork leaves neither end open.
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                std::fprintf(stderr, "sixer simulate: cannot start a player: %s\n", std::strerror(errno));
                failed = true;
                break;
            }
            running.push_back({pid, fds[0], next, {}});
            // Raised only after a successful start, so `next` is both the index in the plan and
            // the number of players started.
            ++next;
        }
        if (QuitSignal() != 0 && !stopping) {
            // SIGTERM, SIGINT or SIGHUP: no more players; the running ones are ended and cleared away.
            stopping = failed = true;
            // Sent once, as `stopping` guards it. None of these processes has been waited for yet,
            // so their ids cannot have passed to another process.
            for (const Child& c : running) kill(c.pid, SIGTERM);
        }
        std::vector<pollfd> polls;
        // Built anew on each pass so that polls[i] belongs to running[i]. revents starts at 0, so
        // after an interrupted poll no entry looks ready.
        for (const Child& c : running) polls.push_back({c.fd, POLLIN, 0});
        // The timeout brings the loop round four times a second even when no rows arrive, so that
        // a quit signal is noticed and the progress line moves.
        if (poll(polls.data(), polls.size(), 250) < 0 && errno != EINTR) {
            std::fprintf(stderr, "sixer simulate: %s\n", std::strerror(errno));
            failed = true;
        }
        for (size_t i = 0; i < polls.size(); ++i) {
            // A hang-up counts as ready too: rows still in the pipe are read first, and only then
            // does read return 0.
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Child& c = running[i];
            char buf[4096];
            const ssize_t n = read(c.fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                c.pending.append(buf, static_cast<size_t>(n));
                // A read can end in the middle of a row, so the rest waits in `pending`: "1,2\n3,"
                // followed by "4\n" gives the rows "1,2" and "3,4".
                for (size_t nl; (nl = c.pending.find('\n')) != std::string::npos;) {
                    rows[static_cast<size_t>(c.index)].push_back(c.pending.substr(0, nl));
                    c.pending.erase(0, nl + 1);
                    ++roundsDone;
                }
                continue;
            }
            // Reached at the end of the rows or on a read error. The process is waited for at
            // once, so none is left as a zombie.
            close(c.fd);
            c.fd = -1;
            int status = 0;
            while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
            }
            // A clean exit is not enough: the number of rows must match too, so a player cut short
            // cannot slip into the results.
            const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                            static_cast<int>(rows[static_cast<size_t>(c.index)].size()) == o.rounds;
            if (!ok) {
                // While stopping, the signal is the one sent above, so it is not worth a message.
                if (WIFSIGNALED(status) && !stopping)
                    std::fprintf(stderr, "\nsixer simulate: player %d ended by signal %d\n", c.index,
                                 WTERMSIG(status));
                failed = true;
            }
            ++finished;
        }
        // Left until after the loop, because removing an entry earlier would shift `running`
        // against `polls`.
        std::erase_if(running, [](const Child& c) { return c.fd < 0; });
        progress(false);
    }
    progress(true);
    if (showProgress) std::fputc('\n', stderr);
    return !failed;
}

// --levels names levels the design tables have (a level past a table would play with its values
// missing).
bool CheckStartLevels(const SimulateOptions& o, const GameDataScriptable& design, std::string& error) {
    const struct {
        ParameterType type;
        int level;
        const char* name;
    } wanted[] = {{ParameterType::STRENGTH, o.startStrength, "strength"},
                  {ParameterType::SPEED, o.startSpeed, "speed"},
                  {ParameterType::BOUNCE, o.startBounce, "bounce"}};
    for (const auto& w : wanted) {
        // 0 means that the level is kept, so there is nothing to check.
        if (w.level == 0) continue;
        const auto& params = design._ParameterDataContainer;
        const auto p = std::find_if(params.begin(), params.end(), [&](const ParameterDataContainer& c) {
            return c._ParameterType == w.type;
        });
        // A parameter type the design lacks counts as having no levels, so any level asked for is
        // refused.
        const size_t levels = p == params.end() ? 0 : p->_LevelValuePercentageContainerList.size();
        // Levels count from 1, so one equal to the size is still in the table: with 20 entries, 20
        // passes and 21 is refused.
        if (static_cast<size_t>(w.level) <= levels) continue;
        error = "--levels: the design data (" + o.contentDir + ") has " + std::to_string(levels) + " " +
                w.name + " levels, so it cannot start at " + std::to_string(w.level);
        return false;
    }
    return true;
}

// The output folder may be one the user keeps other things in: only what a study writes is removed.
// The last study's player logs (DIR/logs/player-N.log), not the folder or anything else in it.
void RemoveOldPlayerLogs(const fs::path& logs) {
    std::error_code ec;
    // A missing folder sets `ec` and the loop does not start. Removing uses an error code of its
    // own, so one file that cannot be deleted does not end the walk.
    for (fs::directory_iterator it(logs, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // 11 is the length of "player-" plus ".log", so a longer name has at least one character
        // between them, and size() - 4 cannot wrap. The first non-digit from position 7 must be
        // the dot: in "player-12.log" it is at 9, which is 13 - 4, while in "player-1a.log" it is
        // at 8 and the file stays.
        const bool playerLog = name.size() > 11 && name.rfind("player-", 0) == 0 &&
                               name.compare(name.size() - 4, 4, ".log") == 0 &&
                               name.find_first_not_of("0123456789", 7) == name.size() - 4;
        std::error_code removeError;
        if (playerLog && it->is_regular_file(removeError)) fs::remove(it->path(), removeError);
    }
}

// The players' data folders (a player that stopped early leaves its own), then DIR/.players when
// nothing else is in it.
void RemovePlayerFolders(const fs::path& players, size_t count) {
    std::error_code ec;
    for (size_t i = 0; i < count; ++i) fs::remove_all(players / std::to_string(i), ec);
    // Removes the folder only when it is empty; otherwise the error lands in `ec` and is ignored.
    fs::remove(players, ec);
}

// The report tool: python3 on the CSV. False when it could not run or failed.
bool RunReportTool(const std::string& outDir) {
#ifdef __EMSCRIPTEN__
    // The browser build starts no programs.
    std::fprintf(stderr,
                 "sixer simulate: this build cannot start python3, so only rounds.csv was written in %s\n",
                 outDir.c_str());
    return false;
#endif
    std::error_code ec;
    // Looks for the tool beside the running program first, which /proc/self/exe names on Linux,
    // and then in the source tree.
    fs::path tool = fs::read_symlink("/proc/self/exe", ec).parent_path() / "tools" / "balance_report.py";
    if (ec || !fs::is_regular_file(tool)) tool = fs::path(SIXER_SOURCE_TOOLS_DIR) / "balance_report.py";
    // Debian's own python3 first: python3-matplotlib is installed for it.
    std::string python = fs::exists("/usr/bin/python3", ec) ? "/usr/bin/python3" : "python3";
    // Writable copies, since argv takes char* and not const char*. They must live until the spawn
    // call has returned.
    std::string script = tool.string(), dir = outDir;
    char* argv[] = {python.data(), script.data(), dir.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, python.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr,
                     "sixer simulate: python3 is missing, so only rounds.csv was written; install it with "
                     "scripts/install-deps (or: sudo apt-get install python3 python3-matplotlib)\n");
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Some systems report a program that could not be started only through the child's exit code
    // 127, so this case gets the same message as a failed spawn.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        std::fprintf(stderr,
                     "sixer simulate: python3 is missing, so only rounds.csv was written; install it with "
                     "scripts/install-deps (or: sudo apt-get install python3 python3-matplotlib)\n");
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Nothing but the study seed and k goes in, so a player's seed is the same whatever the number of
// jobs or the order in which players run. Streams are counted from 1: k = 0 takes stream 1.
uint32_t PlayerSeed(uint32_t studySeed, int k) {
    return engine::Random::StreamSeed(studySeed, static_cast<uint32_t>(k) + 1);
}

std::string SimulateUsageText() {
    return "usage:\n"
           "sixer simulate [--players N] [--rounds R] [--skill perfect|good|casual|random[,...]]\n"
           "               [--policy cheapest|strength-first|balanced|none[,...]] [--seed S]\n"
           "               [--content-dir DIR] [--out DIR] [--jobs J] [--angle A] [--levels S,P,B]\n"
           "               [--no-report] [--help]\n"
           "  N players for every skill and policy named play R rounds each of the real game headless.\n"
           "  --angle A taps at the marker angle A (degrees, 0 the centre) instead of the skill's draws;\n"
           "  --levels sets the strength, speed and bounce levels before the first round (0 keeps one).\n"
           "  Writes DIR/rounds.csv, then DIR/summary.json, plots and DIR/report.html (default DIR: "
           "simulation).\n";
}

SimulateParse ParseSimulateCommandLine(const std::vector<std::string>& args) {
    SimulateParse r;
    // The callbacks below write through this reference into `r`, so they may be used only while
    // this function runs.
    SimulateOptions& o = r.options;
    FlagTable flags;
    flags.Switch({"--help", "-h"}, [&] { o.help = true; });
    flags.Switch({"--no-report"}, [&] { o.report = false; });
    flags.Whole("--players", 1, 10000, [&](long long n) { o.players = static_cast<int>(n); });
    flags.Whole("--rounds", 1, 100000, [&](long long n) { o.rounds = static_cast<int>(n); });
    flags.Whole("--jobs", 1, 1024, [&](long long n) { o.jobs = static_cast<int>(n); });
    flags.Whole("--seed", 0, 4294967295LL, [&](long long n) { o.seed = static_cast<uint32_t>(n); });
    flags.Value("--skill", [&](const std::string& v) {
        // A list replaces what was there, so a flag given twice keeps its last list. An empty
        // string returned means success; any other text is the error.
        o.skills.clear();
        for (const std::string& name : SplitList(v)) {
            const auto s = ParseSkill(name);
            if (!s)
                return "--skill takes perfect, good, casual or random (or a list joined by commas), not " +
                       Quoted(name);
            o.skills.push_back(*s);
        }
        return std::string();
    });
    flags.Value("--policy", [&](const std::string& v) {
        o.policies.clear();
        for (const std::string& name : SplitList(v)) {
            const auto p = ParsePolicy(name);
            if (!p)
                return "--policy takes cheapest, strength-first, balanced or none (or a list joined by "
                       "commas), not " +
                       Quoted(name);
            o.policies.push_back(*p);
        }
        return std::string();
    });
    flags.Path("--content-dir", "a directory", o.contentDir);
    flags.Path("--out", "a directory", o.outDir);
    flags.Value("--angle", [&](const std::string& v) {
        double angle = 0.0;
        if (!ParseDecimal(v, angle) || std::fabs(angle) > 75.0)
            return "--angle takes a marker angle in degrees from -75 to 75, not " + Quoted(v);
        o.angle = static_cast<float>(angle);
        return std::string();
    });
    flags.Value("--levels", [&](const std::string& v) {
        const std::vector<std::string> parts = SplitList(v);
        long long lv[3] = {0, 0, 0};
        // All three numbers are parsed before one is stored, so a bad list changes none of the
        // levels.
        if (parts.size() != 3 || !ParseWhole(parts[0], 0, 1000, lv[0]) ||
            !ParseWhole(parts[1], 0, 1000, lv[1]) || !ParseWhole(parts[2], 0, 1000, lv[2]))
            return "--levels takes three levels STRENGTH,SPEED,BOUNCE (0 keeps one), not " + Quoted(v);
        o.startStrength = static_cast<int>(lv[0]);
        o.startSpeed = static_cast<int>(lv[1]);
        o.startBounce = static_cast<int>(lv[2]);
        return std::string();
    });
    r.error = flags.Parse(args);
    // Defaults are filled in after parsing, where an empty folder or 0 jobs shows that the flag
    // was not given; --jobs itself starts at 1. hardware_concurrency may return 0 when the count
    // is unknown, hence the minimum of 1.
    if (o.contentDir.empty()) o.contentDir = DefaultContentDir();
    if (o.jobs == 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return r;
}

// Returns 0 on success, 2 for bad options, design data or output folder, 1 when the study or the
// report fails, and 128 plus the signal's number when stopped by one.
int RunSimulate(const std::vector<std::string>& args) {
    const SimulateParse parsed = ParseSimulateCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "sixer simulate: %s\nRun 'sixer simulate --help' for the options.\n",
                     parsed.error.c_str());
        return kExitBadInput;
    }
    const SimulateOptions& o = parsed.options;
    if (o.help) {
        std::fputs(SimulateUsageText().c_str(), stdout);
        return kExitOk;
    }
    // A broken design file is reported once, here, rather than by every player.
    engine::Log::ClearSinks();
    std::string error;
    const std::shared_ptr<GameDataScriptable> design =
        LoadDesignData(o.contentDir, error, FindContentTemplate);
    if (!design) {
        std::fprintf(stderr, "sixer simulate: %s\n", error.c_str());
        return kExitBadInput;
    }
    if (!CheckStartLevels(o, *design, error)) {
        std::fprintf(stderr, "sixer simulate: %s\n", error.c_str());
        return kExitBadInput;
    }
    std::error_code ec;
    fs::create_directories(o.outDir, ec);
    if (ec || !fs::is_directory(o.outDir)) {
        std::fprintf(stderr, "sixer simulate: cannot use the output directory %s: %s\n", o.outDir.c_str(),
                     ec ? ec.message().c_str() : "not a directory");
        return kExitBadInput;
    }

    // Must come before the players start, as they write their new logs into the same folder under
    // the same names.
    RemoveOldPlayerLogs(fs::path(o.outDir) / "logs");
    // Installed only now: until here a signal may end the program at once, but from here on there
    // are children to stop and folders to clear.
    CatchQuitSignals();
    const std::vector<PlannedPlayer> plan = Plan(o);
    // One slot per player from the start, because RunPlayers stores rows by index without growing
    // the list.
    std::vector<std::vector<std::string>> rows(plan.size());
    const Clock::time_point start = Clock::now();
    const bool ok = RunPlayers(o, plan, rows);
    // Done before the result is looked at, so that the folders also go after a failure or a
    // signal.
    RemovePlayerFolders(fs::path(o.outDir) / ".players", plan.size());
    // Asked before `ok`, since a signal also makes RunPlayers return false and would otherwise be
    // reported as an early stop. The exit code follows the shell's convention: SIGTERM, 15, gives
    // 143.
    if (const int signal = QuitSignal(); signal != 0) {
        std::fprintf(stderr, "\nsixer simulate: stopped by %s; nothing was written\n",
                     QuitSignalName(signal));
        return 128 + signal;
    }
    if (!ok) {
        std::fprintf(stderr, "sixer simulate: the study stopped early; nothing was written\n");
        return 1;
    }

    const fs::path csv = fs::path(o.outDir) / "rounds.csv";
    {
        std::ofstream out(csv, std::ios::trunc);
        out << RoundCsvHeader() << "\n";
        // Plan order, not the order in which players finished, so the number of jobs does not
        // change the order of the rows.
        for (const auto& player : rows)
            for (const std::string& line : player) out << line << "\n";
        // One check covers the whole file: a write that failed earlier leaves the stream failed.
        // The block then closes the file before the report tool reads it.
        if (!out.flush()) {
            std::fprintf(stderr, "sixer simulate: cannot write %s\n", csv.c_str());
            return 1;
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("simulate: %zu players x %d rounds in %s; rounds in %s\n", plan.size(), o.rounds,
                Duration(seconds).c_str(), csv.c_str());
    // Flushed so that this line appears before anything python3 prints.
    std::fflush(stdout);
    if (!o.report) return kExitOk;
    // A failed report gives exit code 1, but rounds.csv stays and can still be used.
    if (!RunReportTool(o.outDir)) return 1;
    std::printf("simulate: report in %s\n", (fs::path(o.outDir) / "report.html").c_str());
    return kExitOk;
}

}  // namespace app
