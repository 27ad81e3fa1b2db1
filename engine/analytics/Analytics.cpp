#include "engine/analytics/Analytics.h"

#include <unistd.h>

#include <string>

#include "engine/analytics/FileAnalyticsClient.h"
#include "engine/platform/Application.h"
#include "engine/scene/World.h"

namespace engine::Analytics {

namespace {

struct Shared {
    std::shared_ptr<AnalyticsClient> client;
    bool isDefault = false;
    std::string folder;  // the data folder the default client writes to
    pid_t owner = 0;     // the process that made the default client
};

Shared& State() {
    static Shared s;
    return s;
}

// In a fork's child the default client's writer thread stayed behind in the parent: its copy is
// left untouched (never flushed, joined or destroyed), and the child opens a client of its own.
void LeaveParentsClient(Shared& s) {
    if (s.client && s.isDefault && s.owner != getpid())
        (void)new std::shared_ptr<AnalyticsClient>(std::move(s.client));
}

double GameTime() {
    const World* w = World::Current();
    return w ? w->time().time : 0.0;
}

}  // namespace

void SetClient(std::shared_ptr<AnalyticsClient> client) {
    Shared& s = State();
    LeaveParentsClient(s);
    s.client = std::move(client);
    s.isDefault = false;
}

AnalyticsClient& client() {
    Shared& s = State();
    LeaveParentsClient(s);
    if (!s.client || (s.isDefault && s.folder != Application::persistentDataPath())) {
        s.client.reset();
        s.folder = Application::persistentDataPath();
        s.client = std::make_shared<FileAnalyticsClient>(Application::DataFilePath(kAnalyticsFileName));
        s.isDefault = true;
        s.owner = getpid();
    }
    return *s.client;
}

void Initialize() {
    client().Initialize(GameTime());
}
bool initialized() {
    return client().initialized();
}

void NewProgressionEvent(ProgressionStatus status, std::string_view progression01) {
    NewProgressionEvent(status, progression01, {});
}

void NewProgressionEvent(ProgressionStatus status, std::string_view progression01,
                         std::string_view progression02) {
    ProgressionEvent e;
    e.status = status;
    e.progression01 = progression01;
    e.progression02 = progression02;
    e.gameTime = GameTime();
    client().Send(e);
}

void Flush() {
    Shared& s = State();
    LeaveParentsClient(s);
    if (s.client) s.client->Flush();
}

}  // namespace engine::Analytics
