#pragma once
// What a simulated player's hands and eyes are: a world driven frame by frame through the script
// runner's own commands, and a recorder on the ball that counts what a spectator would see.
#include <string>
#include <vector>

#include "app/Script.h"
#include "content/GameHost.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "game/round/GameManager.h"

namespace app {

// Sits on the ball and counts touches of ground and road in flight, boosters entered, and the
// vertical speed each booster left the ball with.
class ShotRecorder : public engine::Component {
  public:
    int bounces = 0;
    int boosters = 0;
    float liftSum = 0.0f;
    int lifts = 0;
    bool kicked = false;

    void Reset();
    // The step after a booster's kick: the kick is in the velocity by then.
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
};

// The world of one player, driven frame by frame.
class Session {
  public:
    using State = GameManager::GamePlayState;

    Session(engine::World& world, content::GameHost& host, float dt) : world_(world), host_(host), dt_(dt) {}

    void Frame() { world_.Tick(dt_); }
    double Clock() const { return world_.time().unscaledTime; }
    GameManager* Game();
    State CurrentState();

    // The script runner's own commands, so a simulated click is a player's click.
    bool Run(std::vector<ScriptCommand> commands, std::string& error);
    static ScriptCommand WaitState(State s, double timeout);
    static ScriptCommand Wait(double seconds);
    static ScriptCommand Click(const char* path);
    static ScriptCommand Tap();

    // Waits for the marker to pass `target` and taps; taps refused (too early, camera moving) are
    // tried again on a later pass.
    bool TapAt(float target, std::string& error);

  private:
    engine::World& world_;
    content::GameHost& host_;
    float dt_;
};

}  // namespace app
