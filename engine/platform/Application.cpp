#include "engine/platform/Application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "engine/persist/SaveWriter.h"

namespace engine::Application {

namespace {
std::string& DataPath() {
    static std::string path;
    return path;
}
}  // namespace

const std::string& persistentDataPath() { return DataPath(); }

void SetPersistentDataPath(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // Writes handed over for the old folder finish there before anyone moves on.
    if (path != DataPath()) SaveWriter::Shared().Drain();
    DataPath() = std::move(path);
}

std::string DataFilePath(const std::string& fileName) {
    const std::string& dir = DataPath();
    if (dir.empty()) return {};
    if (dir == "/") return dir + fileName;
    return dir + "/" + fileName;
}

int versionCode() { return SIXER_VERSION_CODE; }

NetworkReachability internetReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    NetworkReachability result = NetworkReachability::NotReachable;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr) continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        if ((a->ifa_flags & IFF_UP) == 0 || (a->ifa_flags & IFF_LOOPBACK) != 0) continue;
        result = NetworkReachability::ReachableViaLocalAreaNetwork;
        break;
    }
    freeifaddrs(list);
    return result;
}

}  // namespace engine::Application
