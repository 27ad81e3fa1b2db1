// The game as a process, as a player or a script starts it: the time from process start to the
// first headless frame, and the peak memory of a headless round. Each iteration starts the real
// binary, so the figures include loading, static set-up and reading the design data.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
    bool ok = false;
    double seconds = 0.0;
    double cpuSeconds = 0.0;  // user and system time of the process: what a busy machine cannot inflate
    double peakRssMb = 0.0;
};

// Runs `sixer --headless` on `script` in a fresh data folder and waits for it.
Run RunGame(const std::string& script) {
    const fs::path dir = fs::temp_directory_path() / ("sixer-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path scriptFile = dir / "script.txt";
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args = {
        SIXER_BINARY, "--headless",       "--quiet", "--data-dir", (dir / "data").string(),
        "--script",   scriptFile.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
            auto sec = [](const timeval& t) {
                return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
            };
            run.cpuSeconds = sec(usage.ru_utime) + sec(usage.ru_stime);
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    fs::remove_all(dir);
    return run;
}

// One frame, then out: the process's start-up and its first frame, and its exit (a few ms), so an
// upper bound. ms is the wall clock, cpu_ms the process's own CPU time (the figure on a busy machine).
void BM_StartToFirstHeadlessFrame(benchmark::State& st) {
    std::vector<double> times, cpu;
    for (auto _ : st) {
        const Run run = RunGame("wait-frames 1\nquit\n");
        if (!run.ok) {
            st.SkipWithError("the game did not run its one frame");
            return;
        }
        st.SetIterationTime(run.seconds);
        times.push_back(run.seconds);
        cpu.push_back(run.cpuSeconds);
    }
    auto medianMs = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2] * 1000.0;
    };
    st.counters["ms"] = medianMs(times);
    st.counters["cpu_ms"] = medianMs(cpu);
}
BENCHMARK(BM_StartToFirstHeadlessFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// A round from the start to the result popup: the most memory the process held at any time.
void BM_HeadlessRoundPeakRss(benchmark::State& st) {
    double peak = 0.0;
    for (auto _ : st) {
        const Run run = RunGame("wait-state METERTAP 10\nwait 1\ntap\nwait-state RESULTUI 120\nquit\n");
        if (!run.ok) {
            st.SkipWithError("the round did not reach the result");
            return;
        }
        st.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakRssMb);
    }
    st.counters["peak_rss_mb"] = peak;
}
BENCHMARK(BM_HeadlessRoundPeakRss)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
