#include "app/BrowserLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdio>

#include "app/ScriptRunner.h"
#include "app/WindowRunner.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"
#include "engine/persist/PlayerPrefs.h"
#include "engine/persist/SaveWriter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace app {

#ifdef __EMSCRIPTEN__

namespace {

// Everything the frames use lives here, on the heap: main has returned long before they run.
struct BrowserRun {
    Options options;
    Script script;
    std::unique_ptr<content::GameHost> host;
    WindowSession session;
};

BrowserRun* g_run = nullptr;  // for the page's questions

}  // namespace

extern "C" void sixer_page_log(int level, const char* text, int length);  // web/library.js

namespace {

// The game's log on the page's console, each line on its own level; the page shows the info lines
// only when asked (?log=1).
class PageLogSink : public engine::LogSink {
  public:
    void Write(engine::LogLevel level, std::string_view line) override {
        sixer_page_log(static_cast<int>(level), line.data(), static_cast<int>(line.size()));
    }
};

}  // namespace

// web/library.js: pulls in the JavaScript helpers SDL2's audio calls.
extern "C" void sixer_link_sdl_helpers();

namespace {

void Frame(void* arg) {
    auto* run = static_cast<BrowserRun*>(arg);
    if (run->session.Step()) return;
    emscripten_cancel_main_loop();
    const WindowRun result = run->session.Finish();
    engine::PlayerPrefs::Save();
    engine::Analytics::Flush();
    std::printf("sixer: the game ended (exit code %d)\n", result.exitCode);
    std::fflush(stdout);
    g_run = nullptr;
    delete run;
}

}  // namespace

// Where the UI element at `path` is on the page (CSS pixels from the canvas's top-left, "x y"), so
// the page's tests can tap it as a player would; empty when there is no such element on screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sixer_page_point(const char* path) {
    static std::string answer;
    answer.clear();
    engine::World* world = g_run ? g_run->session.world() : nullptr;
    engine::GameObject* target = world ? world->FindByPath(path) : nullptr;
    const engine::RectTransform* rect = target ? engine::GetRectTransform(target) : nullptr;
    if (!rect || !target->activeInHierarchy()) return answer.c_str();
    world->GetService<engine::UISystem>().UpdateCanvases();
    const engine::Vector2 p = g_run->session.WindowPointOf(rect->screenCenter());
    answer = std::to_string(p.x) + " " + std::to_string(p.y);
    return answer.c_str();
}

// Another tab takes over: no more frames here, and everything this tab holds is written to /data
// for the page to store before it lets go.
extern "C" EMSCRIPTEN_KEEPALIVE void sixer_page_yield() {
    emscripten_pause_main_loop();
    engine::SaveWriter::Shared().Drain();
    engine::PlayerPrefs::Save();
    engine::Analytics::Flush();
}

// The wallet's coins, for the page and its tests; -1 when no game is running.
extern "C" EMSCRIPTEN_KEEPALIVE double sixer_coins() {
    if (!g_run || !g_run->session.world()) return -1;
    return static_cast<double>(g_run->host->Coins(*g_run->session.world()).value_or(-1));
}

int StartInBrowser(const Options& options, Script script, std::unique_ptr<content::GameHost> host) {
    sixer_link_sdl_helpers();
    engine::Log::ClearSinks();
    engine::Log::AddSink(std::make_shared<PageLogSink>());
    auto* run = new BrowserRun{options, std::move(script), std::move(host), {}};
    WindowRun result;
    if (!run->session.Start(run->options, run->options.scriptPath.empty() ? nullptr : &run->script,
                            *run->host, result)) {
        if (result.notOpened) std::fprintf(stderr, "sixer: %s\n", result.error.c_str());
        delete run;
        return result.notOpened ? kExitBadInput : result.exitCode;
    }
    // 0 frames per second: the browser's own frame rate (requestAnimationFrame). Not simulating an
    // endless loop lets main return normally; the runtime stays alive for the frames.
    g_run = run;
    emscripten_set_main_loop_arg(Frame, run, 0, false);
    return kExitOk;
}

#else

int StartInBrowser(const Options&, Script, std::unique_ptr<content::GameHost>) {
    std::fprintf(stderr, "sixer: not running in a browser page\n");
    return kExitBadInput;
}

#endif

}  // namespace app
