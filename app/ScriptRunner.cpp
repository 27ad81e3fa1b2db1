#include "app/ScriptRunner.h"

#include <cmath>
#include <cstdio>

#include "app/QuitSignal.h"
#include "engine/core/Log.h"
#include "engine/persist/JsonText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace app {

namespace {
// Advance's answers besides an exit code.
constexpr int kNeedFrame = -1;
// Both values are negative so that they cannot be mistaken for an exit code, which is 0, 2 or 3.
constexpr int kNext = -2;

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}
}  // namespace

// Keeps references to the world and the host, and the script pointer inside `config`, so all three
// must outlive the runner.
ScriptRunner::ScriptRunner(engine::World& world, content::GameHost& host, RunnerConfig config,
                           std::function<bool()> frame)
    : world_(world), host_(host), config_(config), frame_(std::move(frame)) {}

std::string ScriptRunner::Where(const ScriptCommand& c) const {
    return engine::Escaped(config_.script->source) + ":" + std::to_string(c.line) + ": ";
}

bool ScriptRunner::Frame() {
    if (QuitSignal() != 0) return false;  // SIGTERM and the like end the run as Escape does
    // The small allowance absorbs rounding in a clock summed from many steps; without it a total
    // just under the limit would cost one more frame. With a limit of 0 no frame runs at all.
    if (config_.maxSeconds >= 0.0 && world_.time().unscaledTime + 1e-9 >= config_.maxSeconds) return false;
    return frame_();
}

// Returns false so that Step can end with `return Finish(code)` or `Frame() || Finish(code)`.
bool ScriptRunner::Finish(int code) {
    done_ = true;
    exitCode_ = code;
    return false;
}

int ScriptRunner::Run() {
    while (Step()) {
    }
    return exitCode_;
}

bool ScriptRunner::Step() {
    if (done_) return false;
    if (!config_.script) return Frame() || Finish(kExitOk);
    const Script& script = *config_.script;
    // A reference, not a copy: when Next refills window_ below, `commands` shows the new chunk.
    const std::vector<ScriptCommand>& commands = script.stream ? window_ : script.commands;
    for (;;) {
        // Also true on the first Step of a streamed script, when window_ is still empty, so the
        // first chunk is fetched here.
        if (next_ >= commands.size()) {
            // A streamed script: the next commands, or the end.
            if (!script.stream) break;
            std::string error;
            // Can fail even though OpenScript checked every line: a file is read again for the run
            // and may have changed since.
            if (!script.stream->Next(window_, kScriptChunk, error)) {
                engine::Debug::LogError(error);
                return Finish(kExitBadInput);
            }
            next_ = 0;
            if (window_.empty()) break;
        }
        // Commands that need no frame follow one another within the same Step. When one asks for a
        // frame, next_ and phase_ stay as they are, and the next Step comes back to it.
        const int r = Advance(commands[next_]);
        if (r == kNeedFrame)
            return Frame() || Finish(kExitOk);  // a closed window or the time limit ends the run
        if (r != kNext) return Finish(r);
        ++next_;
        phase_ = 0;
    }
    return Finish(kExitOk);
}

int ScriptRunner::Advance(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    const bool entering = phase_ == 0;
    if (entering) phase_ = 1;
    switch (c.kind) {
        case Kind::Wait:
            if (entering) until_ = world_.time().unscaledTime + c.seconds;
            return world_.time().unscaledTime + 1e-9 < until_ ? kNeedFrame : kNext;
        case Kind::WaitFrames:
            if (entering) framesRun_ = 0;
            if (framesRun_ >= c.frames) return kNext;
            ++framesRun_;
            return kNeedFrame;
        case Kind::Tap:
        case Kind::Key:
            return Press(c, entering);
        case Kind::Quit:
            return kExitOk;
        case Kind::ReloadDesign:
            return ReloadDesign(c);
        case Kind::WaitState:
        case Kind::WaitMarker:
            return WaitFor(c, entering);
        case Kind::Click:
            return Click(c, entering);
        case Kind::Dump:
        case Kind::Screenshot:
            return Save(c);
    }
    return kNext;
}

// A tap at the screen's centre or a key, pressed for one frame and released before the next command.
int ScriptRunner::Press(const ScriptCommand& c, bool entering) {
    engine::InputState& input = world_.input();
    const bool tap = c.kind == ScriptCommand::Kind::Tap;
    if (entering) {
        at_ = engine::Vector2(static_cast<float>(input.screenWidth()) * 0.5f,
                              static_cast<float>(input.screenHeight()) * 0.5f);
        if (tap)
            input.QueuePointerDown(at_, true);
        else
            input.QueueKeyDown(c.text);
        return kNeedFrame;
    }
    if (tap)
        input.QueuePointerUp(at_);
    else
        input.QueueKeyUp(c.text);
    return kNext;
}

int ScriptRunner::ReloadDesign(const ScriptCommand& c) {
    // A refused file is the designer's to fix, not the script's end: the game keeps its data
    // and says why (in the log and on the banner), and the script goes on.
    std::string error;
    if (host_.ReloadDesign(world_, c.text, error) == content::HostResult::NotAvailable) {
        engine::Debug::LogError(Where(c) + "reload-design is not available yet: the game has no round");
        return kExitBadInput;
    }
    return kNext;
}

// wait-state and wait-marker: the next frame until the game gets there, or the timeout.
int ScriptRunner::WaitFor(const ScriptCommand& c, bool entering) {
    const bool isState = c.kind == ScriptCommand::Kind::WaitState;
    const double timeout = c.timeout > 0 ? c.timeout : config_.defaultTimeout;
    if (entering) until_ = world_.time().unscaledTime + timeout;
    std::string seen;
    if (isState) {
        auto state = host_.StateName(world_);
        if (!state) {
            engine::Debug::LogError(Where(c) +
                                    "wait-state is not available yet: the game has no round state");
            return kExitBadInput;
        }
        if (*state == c.text) return kNext;
        seen = "the state is " + *state;
    } else {
        auto angle = host_.MarkerAngle(world_);
        if (!angle) {
            engine::Debug::LogError(Where(c) + "wait-marker is not available yet: the game has no meter");
            return kExitBadInput;
        }
        if (*angle >= c.lo && *angle <= c.hi) return kNext;
        seen = "the marker is at " + Seconds(*angle);
    }
    if (world_.time().unscaledTime >= until_) {
        engine::Debug::LogError(Where(c) + CommandName(c.kind) + " timed out after " + Seconds(timeout) +
                                " s (" + seen + ")");
        return kExitTimeout;
    }
    return kNeedFrame;
}

int ScriptRunner::Click(const ScriptCommand& c, bool entering) {
    engine::InputState& input = world_.input();
    if (!entering) {
        // Down for one frame, up for the next.
        if (phase_++ == 1) {
            input.QueuePointerUp(at_);
            return kNeedFrame;
        }
        return kNext;
    }
    // A finger on the element's centre, through the dispatcher: whatever would stop a
    // player's tap (input off, a disabled button, an element on top) stops this one.
    engine::GameObject* target = world_.FindByPath(c.text);
    if (!target) {
        engine::Debug::LogError(Where(c) + "click: nothing at the path '" + engine::Printable(c.text) + "'");
        return kExitBadInput;
    }
    const engine::RectTransform* rect = engine::GetRectTransform(target);
    if (!rect) {
        engine::Debug::LogError(Where(c) + "click: '" + engine::Printable(c.text) + "' is not a UI element");
        return kExitBadInput;
    }
    const engine::Canvas* canvas = target->GetComponentInParent<engine::Canvas>();
    if (!canvas || canvas->rootCanvas()->renderMode() != engine::RenderMode::ScreenSpaceOverlay) {
        engine::Debug::LogError(Where(c) + "click: '" + engine::Printable(c.text) +
                                "' is not on a screen canvas");
        return kExitBadInput;
    }
    world_.GetService<engine::UISystem>().UpdateCanvases();
    at_ = rect->screenCenter();
    input.QueuePointerDown(at_, true);
    return kNeedFrame;
}

// dump and screenshot: written through the host, or the run ends with why not.
int ScriptRunner::Save(const ScriptCommand& c) {
    std::string error;
    const content::HostResult r = c.kind == ScriptCommand::Kind::Dump
                                      ? host_.Dump(world_, c.text, error)
                                      : host_.Screenshot(world_, c.text, error);
    if (r == content::HostResult::Ok) return kNext;
    if (r == content::HostResult::NotAvailable && error.empty())
        error = std::string(CommandName(c.kind)) + " is not available yet";
    engine::Debug::LogError(Where(c) + error);
    return kExitBadInput;
}

}  // namespace app
