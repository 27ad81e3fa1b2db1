#include "app/SimulatePlayers.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/QuitSignal.h"
#include "app/SimulateFolders.h"
#include "app/SimulatedPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/persist/PlayerPrefs.h"
#include "engine/platform/Application.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

PlayerSetup SetupFor(const SimulateOptions& o, const PlannedPlayer& planned, int index) {
    PlayerSetup setup;
    setup.player = index;
    setup.playerId = std::string(SkillName(planned.skill)) + "-" + std::to_string(planned.k);
    setup.seed = PlayerSeed(o.seed, planned.k);
    setup.skill = planned.skill;
    setup.policy = planned.policy;
    setup.rounds = o.rounds;
    setup.angle = o.angle;
    setup.startStrength = o.startStrength;
    setup.startSpeed = o.startSpeed;
    setup.startBounce = o.startBounce;
    setup.boosters = o.boosters;
    setup.game.headless = true;
    setup.game.contentDir = o.contentDir;
    setup.game.seed = setup.seed;
    return setup;
}

// The child's whole life: one player, its rows written to `fd` one line per round. Its save,
// preferences and analytics stay in memory (no data folder): a new player each time, and nothing a
// study would delete afterwards is written or synced to the disk.
[[noreturn]] void RunChild(const SimulateOptions& o, const PlannedPlayer& planned, int index, int fd) {
    std::error_code ec;
    engine::Log::ClearSinks();
    fs::create_directories(fs::path(o.outDir) / "logs", ec);
    engine::Log::AddSink(std::make_shared<PlayerLogSink>(PlayerLogFile(o.outDir, index)));
    engine::Application::SetPersistentDataPath("");
    engine::PlayerPrefs::store();

    std::string error;
    bool written = true;
    const bool ok = PlaySimulatedPlayer(
        SetupFor(o, planned, index),
        [&](const RoundRow& row) { written = written && WriteAll(fd, RoundCsvLine(row) + "\n"); }, error);
    if (!ok) std::fprintf(stderr, "sixer simulate: player %d stopped: %s\n", index, error.c_str());
    close(fd);
    engine::Log::ClearSinks();  // closes the player's log file, which _exit would not flush
    // Skip the parent's static state and buffered output, which the fork copied.
    _exit(ok && written ? 0 : 1);
}

struct Child {
    pid_t pid = -1;
    int fd = -1;
    int index = 0;
    std::string pending;  // a line not yet ended
};

// The running players and what has come back from them.
class PlayerPool {
  public:
    PlayerPool(const SimulateOptions& o, const std::vector<PlannedPlayer>& plan,
               std::vector<std::vector<std::string>>& rows)
        : o_(o),
          plan_(plan),
          rows_(rows),
          first_(o.part ? o.part->first : 0),
          end_(o.part ? o.part->first + o.part->count : static_cast<int>(plan.size())),
          total_(end_ - first_),
          totalRounds_(static_cast<long long>(total_) * o.rounds),
          terminal_(isatty(STDERR_FILENO) != 0),
          start_(Clock::now()),
          lastShown_(terminal_ ? Clock::time_point{} : start_) {}

    bool Run() {
        std::fflush(stdout);
        std::fflush(stderr);
        next_ = first_;
        while ((next_ < end_ && !failed_) || !running_.empty()) {
            StartPlayers();
            StopOnQuitSignal();
            ReadPlayers();
            ShowProgress(false);
        }
        ShowProgress(true);
        if (terminal_) std::fputc('\n', stderr);
        return !failed_;
    }

  private:
    // New players up to the job count.
    void StartPlayers() {
        while (!failed_ && next_ < end_ && static_cast<int>(running_.size()) < o_.jobs) {
            if (!StartPlayer(next_)) {
                failed_ = true;
                return;
            }
            ++next_;
        }
    }

    bool StartPlayer(int index) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::fprintf(stderr, "sixer simulate: cannot start a player: %s\n", std::strerror(errno));
            return false;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            RestoreQuitSignals();  // the parent stops the study; a player just ends
            close(fds[0]);
            for (const Child& c : running_) close(c.fd);
            RunChild(o_, plan_[static_cast<size_t>(index)], index, fds[1]);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            std::fprintf(stderr, "sixer simulate: cannot start a player: %s\n", std::strerror(errno));
            return false;
        }
        running_.push_back({pid, fds[0], index, {}});
        return true;
    }

    // SIGTERM, SIGINT or SIGHUP: no more players; the running ones are ended and cleared away.
    void StopOnQuitSignal() {
        if (QuitSignal() == 0 || stopping_) return;
        stopping_ = failed_ = true;
        for (const Child& c : running_) kill(c.pid, SIGTERM);
    }

    // Waits a little for rows, takes what came and reaps the players that ended.
    void ReadPlayers() {
        std::vector<pollfd> polls;
        for (const Child& c : running_) polls.push_back({c.fd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), 250) < 0 && errno != EINTR) {
            std::fprintf(stderr, "sixer simulate: %s\n", std::strerror(errno));
            failed_ = true;
        }
        for (size_t i = 0; i < polls.size(); ++i)
            if (polls[i].revents & (POLLIN | POLLHUP | POLLERR)) ReadPlayer(running_[i]);
        std::erase_if(running_, [](const Child& c) { return c.fd < 0; });
    }

    void ReadPlayer(Child& c) {
        char buf[4096];
        const ssize_t n = read(c.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) return;
        if (n <= 0) return Reap(c);
        c.pending.append(buf, static_cast<size_t>(n));
        for (size_t nl; (nl = c.pending.find('\n')) != std::string::npos;) {
            rows_[static_cast<size_t>(c.index)].push_back(c.pending.substr(0, nl));
            c.pending.erase(0, nl + 1);
            ++roundsDone_;
        }
    }

    // The pipe closed: the player ended; it succeeded when it exited cleanly with all its rounds.
    void Reap(Child& c) {
        close(c.fd);
        c.fd = -1;
        int status = 0;
        while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
        }
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                        static_cast<int>(rows_[static_cast<size_t>(c.index)].size()) == o_.rounds;
        if (!ok) {
            if (WIFSIGNALED(status) && !stopping_)
                std::fprintf(stderr, "\nsixer simulate: player %d ended by signal %d\n", c.index,
                             WTERMSIG(status));
            failed_ = true;
        }
        ++finished_;
    }

    // On a terminal one line redrawn four times a second; elsewhere (a log, a batch job) a line
    // every few seconds.
    void ShowProgress(bool force) {
        const Clock::time_point now = Clock::now();
        const auto every = terminal_ ? std::chrono::milliseconds(250) : std::chrono::milliseconds(5000);
        if (!force && now - lastShown_ < every) return;
        if (!terminal_ && force) return;
        lastShown_ = now;
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        const double rate = elapsed > 0 ? static_cast<double>(roundsDone_) / elapsed : 0.0;
        const std::string left =
            rate > 0 ? DurationText(static_cast<double>(totalRounds_ - roundsDone_) / rate) : "?";
        std::fprintf(stderr, "%ssimulate: players %d/%d, rounds %lld/%lld, %.1f rounds/s, about %s left%s",
                     terminal_ ? "\r\033[K" : "", finished_, total_, roundsDone_, totalRounds_, rate,
                     left.c_str(), terminal_ ? "" : "\n");
        std::fflush(stderr);
    }

    const SimulateOptions& o_;
    const std::vector<PlannedPlayer>& plan_;
    std::vector<std::vector<std::string>>& rows_;
    const int first_, end_;  // the plan's players this run plays
    const int total_;
    const long long totalRounds_;
    const bool terminal_;
    const Clock::time_point start_;
    Clock::time_point lastShown_;
    std::vector<Child> running_;
    int next_ = 0, finished_ = 0;
    long long roundsDone_ = 0;
    bool failed_ = false, stopping_ = false;
};

}  // namespace

std::vector<PlannedPlayer> Plan(const SimulateOptions& o) {
    std::vector<PlannedPlayer> plan;
    for (Skill s : o.skills)
        for (Policy p : o.policies)
            for (int k = 0; k < o.players; ++k) plan.push_back({s, p, k});
    return plan;
}

uint32_t PlayerSeed(uint32_t studySeed, int k) {
    return engine::Random::StreamSeed(studySeed, static_cast<uint32_t>(k) + 1);
}

bool RunPlayers(const SimulateOptions& o, const std::vector<PlannedPlayer>& plan,
                std::vector<std::vector<std::string>>& rows) {
    return PlayerPool(o, plan, rows).Run();
}

std::string DurationText(double seconds) {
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

}  // namespace app
