/*
 * Plays one simulated player's rounds through the real game world without a person, and hands back
 * one CSV-ready row per finished round. Session steps the world at a fixed frame time and sends
 * waits, clicks and taps through the script runner, while ShotRecorder sits on the ball and counts
 * contacts. Each round runs in a fixed order: buy upgrades, aim and tap the meter, wait for the
 * result, collect, return to the meter. Row values are mostly differences between readings of the
 * live user model, so the moment of each reading matters.
 */
#include "app/SimulatedPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "content/GameHost.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "game/ball/BallScript.h"
#include "game/ball/BoosterInterface.h"
#include "game/data/GameDataManager.h"
#include "game/round/GameManager.h"
#include "game/ui/HudScreen.h"

namespace app {

namespace {

using State = GameManager::GamePlayState;

// Scene paths that the Click commands carry as text, so they have to match the object names in the
// scene.
constexpr const char* kCollectButton = "Canvas/ResultPopup/Panel/CollectButton";
constexpr const char* kClaimButton = "Canvas/OnboardingPopup/Panel/ClaimButton";
// Clock seconds a round may take from the tap to the result popup before the player gives up.
constexpr double kFlightTimeout = 600.0;

// The player's own draws (tap angles) come from a stream apart from the game's shared one.
constexpr uint32_t kHandStream = 1;

// Scales one draw linearly: with lo -4, hi 4 and a draw of 0.75 the result is 2.
double Uniform(engine::RandomStream& hand, double lo, double hi) {
    return lo + (hi - lo) * hand.NextDouble();
}

// Box-Muller transform with mean zero. It uses two draws per value and drops the second normal
// value the method could give.
double Normal(engine::RandomStream& hand, double sigma) {
    // Flipping the draw keeps zero out of the logarithm, which would otherwise give an infinite
    // angle. Drawing it in its own statement also fixes which of the two draws comes first.
    const double u = 1.0 - hand.NextDouble();  // (0, 1]
    return sigma * std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * 3.14159265358979323846 * hand.NextDouble());
}

// Sits on the ball and counts what a spectator would: touches of ground and road in flight,
// boosters entered, and the vertical speed each booster left the ball with.
class ShotRecorder : public engine::Component {
  public:
    int bounces = 0;
    int boosters = 0;
    // Sum and count are kept apart so that the caller can form the mean, or leave it empty when no
    // lift was measured.
    float liftSum = 0.0f;
    int lifts = 0;
    bool kicked = false;

    // Must run before each shot, since the counters otherwise carry over from the previous round.
    void Reset() {
        bounces = boosters = lifts = 0;
        liftSum = 0.0f;
        kicked = false;
    }
    // The step after a booster's kick: the kick is in the velocity by then.
    void FixedUpdate() override {
        // One flag serves all boosters, so two entered before the same step raise boosters by 2
        // but add a single lift sample.
        if (!kicked) return;
        kicked = false;
        if (const auto* rb = GetComponent<engine::Rigidbody>()) {
            liftSum += rb->velocity().y;
            ++lifts;
        }
    }

    void OnCollisionEnter(const engine::Collision& collision) override {
        const GameManager* gm = GameManager::SharedInstance();
        // Contacts outside the BALLHIT state, such as the ball resting before the shot, are not
        // bounces.
        if (!gm || gm->_CurrentGamePlayState != State::BALLHIT || !collision.gameObject) return;
        const std::string& tag = collision.gameObject->tag;
        if (tag == BallScript::GroundTag || tag == BallScript::RoadTag) ++bounces;
    }
    void OnTriggerEnter(engine::Collider* other) override {
        if (!other) return;
        // Stops at the first booster component, so an object carrying several still counts as one
        // booster.
        for (const auto& c : other->gameObject()->components())
            if (dynamic_cast<BoosterInterface*>(c.get())) {
                ++boosters;
                kicked = true;
                return;
            }
    }
};

// Turns a skill into a target angle. With perfectBand 5 and end 45, Perfect aims within 4 either
// side of zero, Good spreads with sigma 5, Casual with sigma 12.5, and Random covers -44 to 44.
// The end must be at least 1, because std::clamp needs its lower bound not to exceed the upper.
float DrawAngle(Skill skill, engine::RandomStream& hand, float perfectBand, float end) {
    // Aim inside the band's edges: the marker moves a little between the decision and the tap.
    const double inner = end - 1.0;
    double a = 0.0;
    switch (skill) {
        case Skill::Perfect:
            a = Uniform(hand, -0.8 * perfectBand, 0.8 * perfectBand);
            break;
        case Skill::Good:
            a = Normal(hand, perfectBand);
            break;
        case Skill::Casual:
            a = Normal(hand, 2.5 * perfectBand);
            break;
        case Skill::Random:
            a = Uniform(hand, -inner, inner);
            break;
    }
    // The normal draws have no limit of their own, so this is what keeps a far outlier on the
    // meter.
    return static_cast<float>(std::clamp(a, -inner, inner));
}

// Gives the level held now; callers add 1 to ask about the next one. COUNT is no real parameter
// and yields 0.
int LevelOf(const UserModel& m, ParameterType t) {
    switch (t) {
        case ParameterType::STRENGTH:
            return m.strngthLevel;
        case ParameterType::SPEED:
            return m.speedLevel;
        case ParameterType::BOUNCE:
            return m.bounceLevel;
        case ParameterType::OFFLINE:
            return m.offlineLevel;
        case ParameterType::COUNT:
            break;
    }
    return 0;
}

// The upgrade the policy buys next, when it wants one and can pay for it.
std::optional<ParameterType> NextPurchase(Policy policy, const UserModel& m,
                                          const GameDataScriptable& design) {
    constexpr std::array<ParameterType, 3> kPlay{ParameterType::STRENGTH, ParameterType::SPEED,
                                                 ParameterType::BOUNCE};
    constexpr std::array<ParameterType, 4> kAll{ParameterType::STRENGTH, ParameterType::SPEED,
                                                ParameterType::BOUNCE, ParameterType::OFFLINE};
    // Both helpers look at the level to be bought: a parameter at level 3 is checked and priced as
    // level 4.
    auto open = [&](ParameterType t) { return !design.IsParameterMaxLevelReached(t, LevelOf(m, t) + 1); };
    auto price = [&](ParameterType t) { return design.GetUpgradeCurrencyForParameter(t, LevelOf(m, t) + 1); };
    // The strict comparison keeps the earlier type on a tie, so the array order decides. Prices of
    // 50, 40 and 40 for strength, speed and bounce pick speed. The result is empty when no type is
    // open.
    auto cheapestOf = [&](auto types) -> std::optional<ParameterType> {
        std::optional<ParameterType> best;
        for (ParameterType t : types)
            if (open(t) && (!best || price(t) < price(*best))) best = t;
        return best;
    };
    std::optional<ParameterType> want;
    switch (policy) {
        case Policy::None:
            return std::nullopt;
        case Policy::Cheapest:
            want = cheapestOf(kAll);
            break;
        case Policy::StrengthFirst:
            // Speed and bounce are considered only once strength is closed; while strength is
            // merely too dear, the player saves for it.
            want = open(ParameterType::STRENGTH)
                       ? std::optional(ParameterType::STRENGTH)
                       : cheapestOf(std::array{ParameterType::SPEED, ParameterType::BOUNCE});
            break;
        case Policy::Balanced:
            // Picks the lowest level, the earlier type winning ties: levels 3, 2, 2 pick speed.
            // Offline is not in this list, so this policy doesn't buy it.
            for (ParameterType t : kPlay)
                if (open(t) && (!want || LevelOf(m, t) < LevelOf(m, *want))) want = t;
            break;
    }
    // The price is checked after the choice, so an unaffordable pick means waiting rather than
    // buying something cheaper. A price equal to the coins held is accepted.
    if (want && price(*want) <= m.currCoin) return want;
    return std::nullopt;
}

// The world of one player, driven frame by frame.
class Session {
  public:
    // Keeps references only, so the world and the host must outlive the session.
    Session(engine::World& world, content::GameHost& host, float dt) : world_(world), host_(host), dt_(dt) {}

    void Frame() { world_.Tick(dt_); }
    // Game time, which moves as frames are ticked. Timeouts measured with it don't depend on how
    // fast the machine runs.
    double Clock() const { return world_.time().unscaledTime; }
    // SharedInstance takes no world, so this one is made current before the lookup.
    GameManager* Game() {
        world_.MakeCurrent();
        return GameManager::SharedInstance();
    }
    // A missing manager reads as START, which loops waiting for the meter treat as not there yet.
    State CurrentState() {
        const GameManager* gm = Game();
        return gm ? gm->_CurrentGamePlayState : State::START;
    }

    // The script runner's own commands, so a simulated click is a player's click.
    bool Run(std::vector<ScriptCommand> commands, std::string& error) {
        // The config points at this local script, so the script has to live until the runner has
        // finished.
        Script script;
        script.source = "simulated player";
        script.commands = std::move(commands);
        RunnerConfig config;
        config.script = &script;
        // The runner advances the world through this callback, so scripted waits use the same
        // frame step as direct Frame calls.
        ScriptRunner runner(world_, host_, config, [this] {
            Frame();
            return true;
        });
        if (runner.Run() == kExitOk) return true;
        error =
            "the round stopped at " + std::string(GamePlayStateName(CurrentState())) + " (see the log above)";
        return false;
    }
    static ScriptCommand WaitState(State s, double timeout) {
        ScriptCommand c;
        c.kind = ScriptCommand::Kind::WaitState;
        c.text = GamePlayStateName(s);
        c.timeout = timeout;
        return c;
    }
    static ScriptCommand Wait(double seconds) {
        ScriptCommand c;
        c.kind = ScriptCommand::Kind::Wait;
        c.seconds = seconds;
        return c;
    }
    static ScriptCommand Click(const char* path) {
        ScriptCommand c;
        c.kind = ScriptCommand::Kind::Click;
        c.text = path;
        return c;
    }
    static ScriptCommand Tap() {
        ScriptCommand c;
        c.kind = ScriptCommand::Kind::Tap;
        return c;
    }

    // Waits for the marker to pass `target` and taps; taps refused (too early, camera moving) are
    // tried again on a later pass.
    bool TapAt(float target, std::string& error) {
        const double end = Clock() + 60.0;
        GameManager* gm = Game();
        // Expects the game to be at the meter already, with a live manager.
        float prev = gm->MarkerAngle();
        while (Clock() < end) {
            Frame();
            gm = Game();
            // The state can change during the frame itself; the check after the loop then reports
            // success.
            if (gm->_CurrentGamePlayState != State::METERTAP) break;
            const float cur = gm->MarkerAngle();
            // The step predicts the next angle. With target 10, a marker going from 6 to 8 is
            // expected at 10, the product is zero and the tap goes out; from 3 to 5 it is expected
            // at 7, the product is 15 and the loop goes on. A step above 45 is taken as a jump,
            // not as motion.
            const float step = cur - prev;
            prev = cur;
            // Tap when the next frame would reach the target: the game reads the tap then.
            if (std::fabs(step) > 45.0f || (cur - target) * (cur + step - target) > 0.0f) continue;
            if (!Run({Tap()}, error)) return false;
            if (CurrentState() != State::METERTAP) return true;
            // Running the tap may have advanced frames, so the old angle would give a false step.
            prev = Game()->MarkerAngle();
        }
        if (CurrentState() != State::METERTAP) return true;
        error = "the meter never took a tap";
        return false;
    }

  private:
    engine::World& world_;
    content::GameHost& host_;
    float dt_;
};

const char* GradeName(MetertapType t) {
    switch (t) {
        case MetertapType::PERFECT:
            return "perfect";
        case MetertapType::YELLOW:
            return "yellow";
        case MetertapType::GREEN:
            return "green";
    }
    return "unknown";
}

// Buys until NextPurchase finds nothing more. The loop ends only because each click changes the
// coins or levels that NextPurchase reads again. Buying nothing still returns true; false means
// the HUD or the design data is absent.
bool Spend(Policy policy, GameDataManager& data, HudScreen* hud) {
    if (!hud || !data.gameDataScriptable) return false;
    while (auto t = NextPurchase(policy, data.userModel, *data.gameDataScriptable)) {
        // What the tab and the upgrade button do.
        hud->UpdateDynamicPanel(*t);
        hud->CbOnUpgradeButtonLicked();
    }
    return true;
}

}  // namespace

// These words go into the CSV and are also what ParseSkill accepts, so changing one changes both.
const char* SkillName(Skill s) {
    switch (s) {
        case Skill::Perfect:
            return "perfect";
        case Skill::Good:
            return "good";
        case Skill::Casual:
            return "casual";
        case Skill::Random:
            return "random";
    }
    return "";
}

const char* PolicyName(Policy p) {
    switch (p) {
        case Policy::Cheapest:
            return "cheapest";
        case Policy::StrengthFirst:
            return "strength-first";
        case Policy::Balanced:
            return "balanced";
        case Policy::None:
            return "none";
    }
    return "";
}

// Matches exactly, including case. A new skill has to be added to this list as well as to
// SkillName before it can be parsed.
std::optional<Skill> ParseSkill(const std::string& text) {
    for (Skill s : {Skill::Perfect, Skill::Good, Skill::Casual, Skill::Random})
        if (text == SkillName(s)) return s;
    return std::nullopt;
}

// Works like ParseSkill: exact match, with the list and PolicyName kept in step.
std::optional<Policy> ParsePolicy(const std::string& text) {
    for (Policy p : {Policy::Cheapest, Policy::StrengthFirst, Policy::Balanced, Policy::None})
        if (text == PolicyName(p)) return p;
    return std::nullopt;
}

// The column order must match the format string in RoundCsvLine. Neither string ends with a
// newline, so the caller adds it.
std::string RoundCsvHeader() {
    return "player,round,skill,policy,strength,speed,bounce,offline,main_level,marker_angle,grade,launch_"
           "speed,"
           "distance,bounces,boosters,booster_lift,coins_before,diamonds_before,spent_coins,pickup_coins,"
           "pickup_diamonds,reward,"
           "coins_after,diamonds_after,level_up";
}

std::string RoundCsvLine(const RoundRow& r) {
    // Stays empty when no lift was measured, which keeps "no booster" apart from a measured lift
    // of 0.00.
    char lift[32] = "";
    if (r.boosterLift) std::snprintf(lift, sizeof lift, "%.2f", static_cast<double>(*r.boosterLift));
    // A longer line would be cut to 511 characters. Text fields are written without quoting, so
    // they must not contain commas.
    char buf[512];
    std::snprintf(
        buf, sizeof buf,
        "%d,%d,%s,%s,%d,%d,%d,%d,%d,%.2f,%s,%.3f,%d,%d,%d,%s,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%d",
        r.player, r.round, r.skill.c_str(), r.policy.c_str(), r.strength, r.speed, r.bounce, r.offline,
        r.mainLevel, static_cast<double>(r.markerAngle), r.grade.c_str(), static_cast<double>(r.launchSpeed),
        r.distance, r.bounces, r.boosters, lift, r.coinsBefore, r.diamondsBefore, r.spentCoins, r.pickupCoins,
        r.pickupDiamonds, r.reward, r.coinsAfter, r.diamondsAfter, r.levelUp ? 1 : 0);
    return buf;
}

// Boots a world, waits for the meter, then plays the rounds in sequence. On failure it returns
// false with error set, but rows already passed to onRound stand, so a caller may hold fewer rows
// than setup.rounds.
bool PlaySimulatedPlayer(const PlayerSetup& setup, const std::function<void(const RoundRow&)>& onRound,
                         std::string& error) {
    // Seeded before the world exists, so draws made while booting also follow from the player's
    // seed. The hand has its own stream, so a skill that takes more draws doesn't shift the
    // game's.
    engine::Random::InitState(setup.seed);
    engine::RandomStream hand(engine::Random::StreamSeed(setup.seed, kHandStream));
    std::unique_ptr<content::GameHost> host = content::MakeGameHost();
    engine::World world;
    if (!host->Boot(world, setup.game.contentDir, error)) return false;
    // framesPerSecond must be above zero; 50 gives a step of 0.02 seconds.
    Session s(world, *host, 1.0f / static_cast<float>(setup.game.framesPerSecond));
    if (!s.Run({Session::WaitState(State::METERTAP, 120.0)}, error)) return false;

    GameManager* gm = s.Game();
    if (!gm || !gm->_GameDataManager || !gm->_ballScript) {
        error = "the start scene has no round controller, data manager or ball";
        return false;
    }
    GameDataManager& data = *gm->_GameDataManager;
    // A reference, not a copy: later reads see what purchases, pickups and rewards did to the
    // model.
    UserModel& model = data.userModel;
    if (setup.startStrength > 0 || setup.startSpeed > 0 || setup.startBounce > 0) {
        // Zero means keep the level the game booted with.
        if (setup.startStrength > 0) model.strngthLevel = setup.startStrength;
        if (setup.startSpeed > 0) model.speedLevel = setup.startSpeed;
        if (setup.startBounce > 0) model.bounceLevel = setup.startBounce;
        data.UpdateUserModelINDB();
    }
    ShotRecorder* recorder = gm->_ballScript->gameObject()->AddComponent<ShotRecorder>();
    float launchSpeed = 0.0f;
    // The address of launchSpeed is the key that Remove uses later. The handler captures a local,
    // so it must be removed before this function returns; that is why failures inside the loop
    // break out instead of returning.
    GameManager::OnBallHit.Add(&launchSpeed, [&launchSpeed](engine::Vector3 force, engine::Vector3) {
        launchSpeed = force.magnitude();
    });
    HudScreen* hud = world.FindObjectOfType<HudScreen>(true);
    // Only the size of each limit is used, since the meter is treated as symmetric around zero.
    const float band = std::fabs(gm->_PerfectEndYRot);
    const float end = std::fabs(gm->_EndYRot);

    bool ok = true;
    for (int round = 1; round <= setup.rounds && ok; ++round) {
        RoundRow row;
        row.player = setup.player;
        row.round = round;
        row.skill = SkillName(setup.skill);
        row.policy = PolicyName(setup.policy);
        // Read before Spend so that the purchases show up as a difference.
        row.coinsBefore = model.currCoin;
        row.diamondsBefore = model.currDiamond;
        const double meterStart = s.Clock();
        if (!Spend(setup.policy, data, hud)) {
            error = "the HUD that buys upgrades is missing";
            ok = false;
            break;
        }
        // With 500 coins before and 380 left after shopping, this is 120.
        row.spentCoins = row.coinsBefore - model.currCoin;
        // Levels are read after shopping, so the row shows what the shot was played with.
        row.strength = model.strngthLevel;
        row.speed = model.speedLevel;
        row.bounce = model.bounceLevel;
        row.offline = model.offlineLevel;
        row.mainLevel = model.mainLevel;
        // A second baseline, taken after the purchases, keeps spending out of the pickup figures.
        const long long coinsAtShot = model.currCoin;
        const long long diamondsAtShot = model.currDiamond;
        recorder->Reset();
        launchSpeed = 0.0f;

        // The meter takes taps a second after it starts.
        const double wait = meterStart + 1.1 - s.Clock();
        // A fixed angle bypasses DrawAngle, so it is neither clamped nor takes a draw from the
        // hand stream.
        const float target = setup.angle ? *setup.angle : DrawAngle(setup.skill, hand, band, end);
        if ((wait > 0 && !s.Run({Session::Wait(wait)}, error)) || !s.TapAt(target, error)) {
            ok = false;
            break;
        }
        gm = s.Game();
        // Records the angle the game settled on, which can differ from the target because the
        // marker moves in whole frames.
        row.markerAngle = gm->finalrot;
        row.grade = GradeName(data.currMeterTye);
        // The extra second lets the result popup run on before its values are read and its button
        // is clicked.
        if (!s.Run({Session::WaitState(State::RESULTUI, kFlightTimeout), Session::Wait(1.0)}, error)) {
            ok = false;
            break;
        }
        row.launchSpeed = launchSpeed;
        row.distance = gm->currDistanceMeter();
        row.bounces = recorder->bounces;
        row.boosters = recorder->boosters;
        if (recorder->lifts > 0) row.boosterLift = recorder->liftSum / static_cast<float>(recorder->lifts);
        // Read before the collect click so that pickups and reward stay apart. With 380 coins at
        // the shot, 410 here and 450 after the click, pickups are 30 and the reward is 40.
        row.pickupCoins = model.currCoin - coinsAtShot;
        row.pickupDiamonds = model.currDiamond - diamondsAtShot;
        // Taken before collecting, so a level gained at any point on the way back to the meter is
        // noticed.
        const int levelBefore = model.mainLevel;
        const long long beforeCollect = model.currCoin;
        if (!s.Run({Session::Click(kCollectButton)}, error)) {
            ok = false;
            break;
        }
        row.reward = model.currCoin - beforeCollect;

        // On to the next meter, through the level-up and the onboarding popup when they come.
        const double until = s.Clock() + 120.0;
        // Each pass does one thing and checks the state again, so popups and transitions may come
        // in any order within 120 clock seconds.
        while (ok && s.CurrentState() != State::METERTAP) {
            if (s.Clock() > until) {
                error = std::string("the round never came back to the meter (stuck at ") +
                        GamePlayStateName(s.CurrentState()) + ")";
                ok = false;
            } else if (s.CurrentState() == State::ONBOARDING_UI) {
                ok = s.Run({Session::Wait(1.0), Session::Click(kClaimButton), Session::Wait(0.5)}, error);
            } else {
                s.Frame();
            }
        }
        // Read back at the meter, so coins granted after the collect click are included here but
        // not in reward.
        row.coinsAfter = model.currCoin;
        row.diamondsAfter = model.currDiamond;
        row.levelUp = model.mainLevel > levelBefore;
        // A round that failed on the way back is not reported, so each row describes a complete
        // round.
        if (ok) onRound(row);
    }
    // Reached after success and after a failed round alike; the handler goes before launchSpeed
    // leaves scope.
    GameManager::OnBallHit.Remove(&launchSpeed);
    host->Shutdown(world);
    return ok;
}

}  // namespace app
