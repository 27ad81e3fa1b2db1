// The native game's window: its code loaded from the module beside the binary when a window opens.
#include "app/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace app {

namespace {

// Beside the running binary (its real path, wherever it was started from).
std::string ModulePath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ((ec ? std::filesystem::path(".") : self.parent_path()) / SIXER_WINDOW_MODULE).string();
}

}  // namespace

WindowRun OpenWindow(const Options& options, const Script* script, content::GameHost& host) {
    const std::string path = ModulePath();
    // Every symbol bound now, so a module that does not fit this binary fails here, plainly, and not
    // at some later call. Never unloaded: SDL and the GL driver may leave threads and exit handlers.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto* entry = module ? reinterpret_cast<WindowEntry*>(::dlsym(module, kWindowEntryName)) : nullptr;
    if (!entry) {
        const char* why = ::dlerror();
        WindowRun run;
        run.notOpened = true;
        run.noWindowCode = true;
        run.error = "cannot load the window's code: " + std::string(why ? why : path + ": no entry point");
        return run;
    }
    WindowRun run;
    entry(&options, script, &host, &run);
    return run;
}

}  // namespace app
