// The native game's side of the seam: the window's code loaded from the module beside the binary
// when a window opens.
#include "app/WindowSeam.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace app {

namespace {

// Beside the running binary (its real path, wherever it was started from); empty, with `error`
// set, when the binary's path cannot be read.
std::string ModulePath(std::string& error) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        error = "cannot find the window's code: /proc/self/exe: " + ec.message();
        return {};
    }
    return (self.parent_path() / SIXER_WINDOW_MODULE).string();
}

}  // namespace

WindowRun OpenWindow(const Options& options, const Script* script, content::GameHost& host) {
    WindowRun run;
    const std::string path = ModulePath(run.error);
    if (path.empty()) {
        run.notOpened = run.noWindowCode = true;
        return run;
    }
    // Every symbol bound now, so a module that needs what this binary lacks fails here, plainly, and
    // not at some later call. Never unloaded: SDL and the GL driver may leave threads and exit handlers.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto* entry = module ? reinterpret_cast<WindowEntry*>(::dlsym(module, kWindowEntryName)) : nullptr;
    if (!entry) {
        const char* why = ::dlerror();
        run.notOpened = run.noWindowCode = true;
        run.error = "cannot load the window's code: " + std::string(why ? why : path + ": no entry point");
        return run;
    }
    entry(&options, script, &host, &run);
    return run;
}

}  // namespace app
