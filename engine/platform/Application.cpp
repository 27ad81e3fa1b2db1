/*
 * Holds the content and data folder paths in statics and answers what the program asks about its
 * build, the browser page and the network. Both setters trim trailing slashes, which lets
 * DataFilePath add a single separator. Moving the data folder first runs the registered hook,
 * while the old path is still in place.
 */
#include "engine/platform/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace engine::Application {

namespace {
// Built on first call, so static initialisers elsewhere can use it whatever order they run in.
std::string& DataPath() {
    static std::string path;
    return path;
}
std::string& ContentPath() {
    static std::string path = SIXER_SOURCE_CONTENT_DIR;
    return path;
}
void (*g_beforeDataPathChange)() = nullptr;
}  // namespace

const std::string& contentPath() {
    return ContentPath();
}

// The size check keeps a lone "/" as the root: "/game//" becomes "/game", but "/" stays.
void SetContentPath(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    ContentPath() = std::move(path);
}

const std::string& persistentDataPath() {
    return DataPath();
}

// The comparison comes after trimming, so going from "/data" to "/data/" does not run the hook.
void SetPersistentDataPath(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // Writes handed over for the old folder finish there before anyone moves on.
    if (path != DataPath() && g_beforeDataPathChange) g_beforeDataPathChange();
    DataPath() = std::move(path);
}

void SetBeforeDataPathChange(void (*hook)()) {
    g_beforeDataPathChange = hook;
}

std::string DataFilePath(const std::string& fileName) {
    const std::string& dir = DataPath();
    if (dir.empty()) return {};
    // The root already ends in the separator; adding another would give "//name".
    if (dir == "/") return dir + fileName;
    return dir + "/" + fileName;
}

bool inBrowserPage() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return typeof document != 'undefined' ? 1 : 0; }) != 0;
#else
    return false;
#endif
}

void PersistentDataWritten() {
#ifdef __EMSCRIPTEN__
    // The page's hook batches the requests of one frame into one store.
    EM_ASM({
        if (typeof Module != 'undefined' && Module.sixerDataWritten) Module.sixerDataWritten();
    });
#endif
}

int versionCode() {
    return SIXER_VERSION_CODE;
}

NetworkReachability internetReachability() {
#ifdef __EMSCRIPTEN__
    // The browser knows; node (the tests) says nothing and counts as connected.
    const int online = EM_ASM_INT({ return typeof navigator == 'undefined' || navigator.onLine ? 1 : 0; });
    return online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    NetworkReachability result = NetworkReachability::NotReachable;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        // getifaddrs may list an interface without an address, and reading its family would
        // dereference null.
        if (!a->ifa_addr) continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        if ((a->ifa_flags & IFF_UP) == 0 || (a->ifa_flags & IFF_LOOPBACK) != 0) continue;
        result = NetworkReachability::ReachableViaLocalAreaNetwork;
        // Leaves the loop rather than returning, so the list is still freed below.
        break;
    }
    freeifaddrs(list);
    return result;
#endif
}

}  // namespace engine::Application
