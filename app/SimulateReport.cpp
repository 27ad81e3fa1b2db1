/*
 * Starts the Python study tools as child processes, waits for them and passes on how they ended.
 * RunTool does the work; RunReportTool reduces its result to success or failure, and RunStudyTool
 * adds this program's own path and makes the result fit for an exit code.
 */
#include "app/SimulateReport.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace app {

namespace {

void SayPythonMissing() {
    std::fprintf(
        stderr,
        "sixer simulate: python3 is missing, so the study tools in tools/ cannot run; install it with "
        "scripts/install-deps (or: sudo apt-get install python3 python3-matplotlib)\n");
}

}  // namespace

int RunTool(const std::string& script, const std::vector<std::string>& args) {
    namespace fs = std::filesystem;
#ifdef __EMSCRIPTEN__
    // The browser build starts no programs.
    (void)args;
    std::fprintf(stderr, "sixer simulate: this build cannot start python3 (for %s)\n", script.c_str());
    return -1;
#endif
    std::error_code ec;
    // Tools beside the executable win; the source tree's folder serves when there are none.
    fs::path tool = fs::read_symlink("/proc/self/exe", ec).parent_path() / "tools" / script;
    if (ec || !fs::is_regular_file(tool)) tool = fs::path(SIXER_SOURCE_TOOLS_DIR) / script;
    // Debian's own python3 first: python3-matplotlib is installed for it.
    std::vector<std::string> words{fs::exists("/usr/bin/python3", ec) ? "/usr/bin/python3" : "python3",
                                   tool.string()};
    words.insert(words.end(), args.begin(), args.end());
    // argv points into the strings of words, so words must not change from here until the spawn.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        SayPythonMissing();
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Some systems report a failed exec only as the child's exit code 127, so it is treated like a
    // failed spawn.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        SayPythonMissing();
        return -1;
    }
    // A tool ended by a signal gets the shell's convention: signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool RunReportTool(const std::string& outDir) {
    return RunTool("balance_report.py", {outDir}) == 0;
}

int RunStudyTool(const std::string& script, const std::vector<std::string>& args) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::vector<std::string> all{"--sixer", ec ? std::string("sixer") : self.string()};
    all.insert(all.end(), args.begin(), args.end());
    const int code = RunTool(script, all);
    // -1 is no valid exit code, so a tool that never ran counts as an ordinary failure, 1.
    return code < 0 ? 1 : code;
}

}  // namespace app
