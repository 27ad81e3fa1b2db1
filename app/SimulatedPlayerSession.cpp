/*
 * Drives a player's world frame by frame and records what happens to the ball. Session wraps each
 * action in a short script and runs it to its end, with Frame as the runner's step, so world time
 * moves on while a command runs. TapAt adds the timing, watching the marker between frames.
 * ShotRecorder works from the physics callbacks during those same frames, and its totals grow
 * until Reset.
 */
#include "app/SimulatedPlayerSession.h"

#include <cmath>

#include "app/ScriptRunner.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/ball/BallScript.h"
#include "game/ball/BoosterInterface.h"

namespace app {

void ShotRecorder::Reset() {
    bounces = boosters = lifts = 0;
    liftSum = 0.0f;
    kicked = false;
}

void ShotRecorder::FixedUpdate() {
    if (!kicked) return;
    // Cleared before the reading, so a kick is sampled once. Two boosters entered before the same
    // step add two to boosters but one to lifts.
    kicked = false;
    if (const auto* rb = GetComponent<engine::Rigidbody>()) {
        liftSum += rb->velocity().y;
        ++lifts;
    }
}

void ShotRecorder::OnCollisionEnter(const engine::Collision& collision) {
    const GameManager* gm = GameManager::SharedInstance();
    // Contacts outside the BALLHIT state are not counted as bounces.
    if (!gm || gm->_CurrentGamePlayState != Session::State::BALLHIT || !collision.gameObject) return;
    const std::string& tag = collision.gameObject->tag;
    if (tag == BallScript::GroundTag || tag == BallScript::RoadTag) ++bounces;
}

void ShotRecorder::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    for (const auto& c : other->gameObject()->components())
        if (dynamic_cast<BoosterInterface*>(c.get())) {
            ++boosters;
            kicked = true;
            // Stops at the first match, so an object with several booster components counts once.
            return;
        }
}

GameManager* Session::Game() {
    // Comes first because SharedInstance takes no world to say whose manager is wanted.
    world_.MakeCurrent();
    return GameManager::SharedInstance();
}

Session::State Session::CurrentState() {
    const GameManager* gm = Game();
    return gm ? gm->_CurrentGamePlayState : State::START;
}

bool Session::Run(std::vector<ScriptCommand> commands, std::string& error) {
    Script script;
    script.source = "simulated player";
    script.commands = std::move(commands);
    RunnerConfig config;
    config.script = &script;
    ScriptRunner runner(world_, host_, config, [this] {
        Frame();
        return true;
    });
    if (runner.Run() == kExitOk) return true;
    error = "the round stopped at " + EnumName(CurrentState()) + " (see the log above)";
    return false;
}

ScriptCommand Session::WaitState(State s, double timeout) {
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::WaitState;
    c.text = EnumName(s);
    c.timeout = timeout;
    return c;
}

ScriptCommand Session::Wait(double seconds) {
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Wait;
    c.seconds = seconds;
    return c;
}

ScriptCommand Session::Click(const char* path) {
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Click;
    c.text = path;
    return c;
}

ScriptCommand Session::Tap() {
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Tap;
    return c;
}

bool Session::TapAt(float target, std::string& error) {
    // Sixty seconds on the world's unscaled clock, not on the wall clock.
    const double end = Clock() + 60.0;
    GameManager* gm = Game();
    float prev = gm->MarkerAngle();
    while (Clock() < end) {
        Frame();
        gm = Game();
        if (gm->_CurrentGamePlayState != State::METERTAP) break;
        const float cur = gm->MarkerAngle();
        // The last frame's movement predicts the next. With target 10 and step 3, a marker at 4
        // would reach 7, still short, so it waits; at 8 it would reach 11, the product turns
        // negative and it taps. A step over 45 degrees is taken as a jump, not a swing.
        const float step = cur - prev;
        prev = cur;
        // Tap when the next frame would reach the target: the game reads the tap then.
        if (std::fabs(step) > 45.0f || (cur - target) * (cur + step - target) > 0.0f) continue;
        if (!Run({Tap()}, error)) return false;
        if (CurrentState() != State::METERTAP) return true;
        // The state is unchanged, so the tap was refused. Running it may have advanced frames, and
        // an old angle would make the next step too large.
        prev = Game()->MarkerAngle();
    }
    // Reached on timeout or when the meter ended without a tap from here; the latter counts as
    // success.
    if (CurrentState() != State::METERTAP) return true;
    error = "the meter never took a tap";
    return false;
}

}  // namespace app
