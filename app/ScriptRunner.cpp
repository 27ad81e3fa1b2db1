#include "app/ScriptRunner.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace app {

namespace {
constexpr int kContinue = -1;

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}
}  // namespace

ScriptRunner::ScriptRunner(engine::World& world, GameHost& host, RunnerConfig config, std::function<bool()> frame)
    : world_(world), host_(host), config_(config), frame_(std::move(frame)) {}

std::string ScriptRunner::Where(const ScriptCommand& c) const {
    return config_.script->source + ":" + std::to_string(c.line) + ": ";
}

bool ScriptRunner::Frame() {
    if (stop_) return false;
    if (config_.maxSeconds >= 0.0 && world_.time().unscaledTime + 1e-9 >= config_.maxSeconds) {
        stop_ = true;
        return false;
    }
    if (!frame_()) {
        stop_ = true;
        return false;
    }
    return true;
}

int ScriptRunner::Run() {
    if (config_.script) {
        for (const ScriptCommand& c : config_.script->commands) {
            const int code = Execute(c);
            if (code != kContinue) return code;
            if (stop_) return kExitOk;
        }
        return kExitOk;
    }
    while (Frame()) {
    }
    return kExitOk;
}

int ScriptRunner::Execute(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    engine::InputState& input = world_.input();
    const engine::Vector2 centre(static_cast<float>(input.screenWidth()) * 0.5f,
                                 static_cast<float>(input.screenHeight()) * 0.5f);
    const double timeout = c.timeout > 0 ? c.timeout : config_.defaultTimeout;
    switch (c.kind) {
        case Kind::Wait: {
            const double end = world_.time().unscaledTime + c.seconds;
            while (world_.time().unscaledTime + 1e-9 < end)
                if (!Frame()) break;
            return kContinue;
        }
        case Kind::WaitFrames:
            for (long i = 0; i < c.frames; ++i)
                if (!Frame()) break;
            return kContinue;
        case Kind::Tap:
            input.QueuePointerDown(centre, true);
            Frame();
            input.QueuePointerUp(centre);
            return kContinue;
        case Kind::Key:
            input.QueueKeyDown(c.text);
            Frame();
            input.QueueKeyUp(c.text);
            return kContinue;
        case Kind::Quit:
            stop_ = true;
            return kExitOk;
        case Kind::WaitState:
        case Kind::WaitMarker: {
            const bool isState = c.kind == Kind::WaitState;
            const double end = world_.time().unscaledTime + timeout;
            for (;;) {
                std::string seen;
                if (isState) {
                    auto state = host_.StateName(world_);
                    if (!state) {
                        engine::Debug::LogError(Where(c) + "wait-state is not available yet: the game has no round state");
                        return kExitBadInput;
                    }
                    if (*state == c.text) return kContinue;
                    seen = "the state is " + *state;
                } else {
                    auto angle = host_.MarkerAngle(world_);
                    if (!angle) {
                        engine::Debug::LogError(Where(c) + "wait-marker is not available yet: the game has no meter");
                        return kExitBadInput;
                    }
                    if (*angle >= c.lo && *angle <= c.hi) return kContinue;
                    seen = "the marker is at " + Seconds(*angle);
                }
                if (world_.time().unscaledTime >= end) {
                    engine::Debug::LogError(Where(c) + CommandName(c.kind) + " timed out after " + Seconds(timeout) +
                                            " s (" + seen + ")");
                    return kExitTimeout;
                }
                if (!Frame()) return kExitOk;
            }
        }
        case Kind::Click: {
            // A finger on the element's centre, through the dispatcher: whatever would stop a
            // player's tap (input off, a disabled button, an element on top) stops this one.
            engine::GameObject* target = world_.FindByPath(c.text);
            if (!target) {
                engine::Debug::LogError(Where(c) + "click: nothing at the path '" + c.text + "'");
                return kExitBadInput;
            }
            const engine::RectTransform* rect = engine::GetRectTransform(target);
            if (!rect) {
                engine::Debug::LogError(Where(c) + "click: '" + c.text + "' is not a UI element");
                return kExitBadInput;
            }
            const engine::Canvas* canvas = target->GetComponentInParent<engine::Canvas>();
            if (!canvas || canvas->rootCanvas()->renderMode() != engine::RenderMode::ScreenSpaceOverlay) {
                engine::Debug::LogError(Where(c) + "click: '" + c.text + "' is not on a screen canvas");
                return kExitBadInput;
            }
            world_.GetService<engine::UISystem>().UpdateCanvases();
            const engine::Vector2 at = rect->screenCenter();
            input.QueuePointerDown(at, true);
            if (!Frame()) return kContinue;
            input.QueuePointerUp(at);
            Frame();
            return kContinue;
        }
        case Kind::Dump:
        case Kind::Screenshot: {
            std::string error;
            const HostResult r = c.kind == Kind::Dump ? host_.Dump(world_, c.text, error)
                                                      : host_.Screenshot(world_, c.text, error);
            if (r == HostResult::Ok) return kContinue;
            if (r == HostResult::NotAvailable && error.empty())
                error = std::string(CommandName(c.kind)) + " is not available yet";
            engine::Debug::LogError(Where(c) + error);
            return kExitBadInput;
        }
    }
    return kContinue;
}

}  // namespace app
