// The game as a process, as a player or a script starts it: the time from process start to the
// first headless frame, and the peak memory of a headless round. Each iteration starts the real
// binary, so the figures include loading, static set-up and reading the design data. The game is
// started as /usr/bin/time starts it (fork, then exec), so its peak is what time's %M reads: the
// child's maxrss, which starts from the pages a fork copies (this benchmark's few hundred kB of
// heap). A spawn that shares the parent's memory until exec (posix_spawn) starts it from this
// benchmark's whole peak (about 4 MB) instead.
#include <benchmark/benchmark.h>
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

namespace {

namespace fs = std::filesystem;

struct Run {
    bool ok = false;
    double seconds = 0.0;
    double cpuSeconds = 0.0;  // user and system time of the process: what a busy machine cannot inflate
    double peakRssMb = 0.0;
};

// Runs the game with `args` and waits for it, its output thrown away.
Run RunProcess(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only what is safe between fork and exec.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
        auto sec = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
        };
        run.cpuSeconds = sec(usage.ru_utime) + sec(usage.ru_stime);
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return run;
}

// Runs `sixer --headless` on `script` in a fresh data folder, as a new player's first run.
Run RunGame(const std::string& script) {
    const fs::path dir = fs::temp_directory_path() / ("sixer-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path scriptFile = dir / "script.txt";
    std::ofstream(scriptFile) << script;
    const Run run = RunProcess(
        {SIXER_BINARY, "--headless", "--data-dir", (dir / "data").string(), "--script", scriptFile.string()});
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

// A round from the start to the result popup: the most memory the process held at any time, the
// largest of the runs. Beside it, the same binary asked for its version only: what loading it and
// its libraries holds before any game runs.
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
    const Run loaded = RunProcess({SIXER_BINARY, "--version"});
    st.counters["peak_rss_mb"] = peak;
    st.counters["loaded_rss_mb"] = loaded.ok ? loaded.peakRssMb : 0.0;
}
BENCHMARK(BM_HeadlessRoundPeakRss)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
