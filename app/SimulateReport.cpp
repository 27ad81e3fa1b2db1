#include "app/SimulateReport.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

extern char** environ;

namespace app {

namespace {

void SayPythonMissing() {
    std::fprintf(stderr,
                 "sixer simulate: python3 is missing, so only rounds.csv was written; install it with "
                 "scripts/install-deps (or: sudo apt-get install python3 python3-matplotlib)\n");
}

}  // namespace

bool RunReportTool(const std::string& outDir) {
    namespace fs = std::filesystem;
#ifdef __EMSCRIPTEN__
    // The browser build starts no programs.
    std::fprintf(stderr,
                 "sixer simulate: this build cannot start python3, so only rounds.csv was written in %s\n",
                 outDir.c_str());
    return false;
#endif
    std::error_code ec;
    fs::path tool = fs::read_symlink("/proc/self/exe", ec).parent_path() / "tools" / "balance_report.py";
    if (ec || !fs::is_regular_file(tool)) tool = fs::path(SIXER_SOURCE_TOOLS_DIR) / "balance_report.py";
    // Debian's own python3 first: python3-matplotlib is installed for it.
    std::string python = fs::exists("/usr/bin/python3", ec) ? "/usr/bin/python3" : "python3";
    std::string script = tool.string(), dir = outDir;
    char* argv[] = {python.data(), script.data(), dir.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, python.c_str(), nullptr, nullptr, argv, environ) != 0) {
        SayPythonMissing();
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        SayPythonMissing();
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace app
