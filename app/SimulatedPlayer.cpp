#include "app/SimulatedPlayer.h"

#include <cmath>
#include <memory>

#include "app/SimulatedPlayerSession.h"
#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "game/ball/BallRotater.h"
#include "game/ball/BallScript.h"
#include "game/ball/BlobShadow.h"
#include "game/camera/CameraScript.h"
#include "game/camera/HideBlockingElement.h"
#include "game/data/GameDataManager.h"
#include "game/pickups/Collectables.h"
#include "game/pickups/DiamondSpwaner.h"
#include "game/ui/HudScreen.h"
#include "game/ui/UiLvelUpgrade.h"
#include "game/ui/UiResultPopup.h"

namespace app {

namespace {

using State = Session::State;

// Scene paths that the Click commands carry as text, so they have to match the object names in the
// scene.
constexpr const char* kCollectButton = "Canvas/ResultPopup/Panel/CollectButton";
constexpr const char* kClaimButton = "Canvas/OnboardingPopup/Panel/ClaimButton";
// Clock seconds a round may take from the tap to the result popup before the player gives up.
constexpr double kFlightTimeout = 600.0;

// The player's own draws (tap angles) come from a stream apart from the game's shared one.
constexpr uint32_t kHandStream = 1;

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

// One player's game from boot to shutdown; a round is a list of steps, each filling its part of
// the row and false with `error` set when the game did not go on.
class PlayerRun {
  public:
    explicit PlayerRun(const PlayerSetup& setup)
        : setup_(setup),
          hand_(engine::Random::StreamSeed(setup.seed, kHandStream)),
          host_(content::MakeGameHost()),
          session_(world_, *host_, 1.0f / static_cast<float>(setup.game.framesPerSecond)) {}
    ~PlayerRun();
    PlayerRun(const PlayerRun&) = delete;
    PlayerRun& operator=(const PlayerRun&) = delete;

    bool Boot(std::string& error);
    bool PlayRound(int round, RoundRow& row, std::string& error);

  private:
    void LookAway();
    void StartLevels();
    void StartRow(int round, RoundRow& row) const;
    bool Shop(RoundRow& row, std::string& error);
    bool Shoot(double meterStart, RoundRow& row, std::string& error);
    bool WatchFlight(RoundRow& row, std::string& error);
    bool SkipShownWait(std::string& error);
    bool TapAndLift(std::string& error);
    bool Collect(RoundRow& row, std::string& error);
    bool BackToMeter(RoundRow& row, std::string& error);

    const PlayerSetup& setup_;
    engine::RandomStream hand_;
    std::unique_ptr<content::GameHost> host_;
    engine::World world_;
    Session session_;
    GameManager* gm_ = nullptr;
    GameDataManager* data_ = nullptr;
    ShotRecorder* recorder_ = nullptr;
    HudScreen* hud_ = nullptr;
    float band_ = 0.0f, end_ = 0.0f;
    float launchSpeed_ = 0.0f;
    int pickupsLaid_ = 0, pickupsCollected_ = 0;
    long long coinsAtShot_ = 0, diamondsAtShot_ = 0;
    bool listening_ = false;
};

PlayerRun::~PlayerRun() {
    if (!listening_) return;
    GameManager::OnBallHit.Remove(&launchSpeed_);
    Collectables::OnCollectable_Collect.Remove(&pickupsCollected_);
    host_->Shutdown(world_);
}

bool PlayerRun::Boot(std::string& error) {
    if (!host_->Boot(world_, setup_.game.contentDir, error)) return false;
    if (!session_.Run({Session::WaitState(State::METERTAP, 120.0)}, error)) return false;
    gm_ = session_.Game();
    if (!gm_ || !gm_->_GameDataManager || !gm_->_ballScript) {
        error = "the start scene has no round controller, data manager or ball";
        return false;
    }
    data_ = gm_->_GameDataManager;
    StartLevels();
    recorder_ = gm_->_ballScript->gameObject()->AddComponent<ShotRecorder>();
    if (!setup_.boosters) {
        // The spawner's draws stay as they were; only what it would lay is gone.
        if (auto* spawner = world_.FindObjectOfType<DiamondSpwaner>(true)) spawner->tempTrampoline = {};
        if (data_->gameDataScriptable) data_->gameDataScriptable->boosterContainer.clear();
    }
    // Heard after the spawner's own: the pickups of the hit are laid by then.
    GameManager::OnBallHit.Add(&launchSpeed_, [this](engine::Vector3 force, engine::Vector3) {
        launchSpeed_ = force.magnitude();
        const std::vector<Collectables*> laid = world_.FindObjectsOfType<Collectables>();
        pickupsLaid_ = static_cast<int>(laid.size());
        // A pickup's animator only spins and bobs its model.
        for (Collectables* pickup : laid)
            if (auto* spin = pickup->GetComponent<engine::Animator>()) spin->SetEnabled(false);
    });
    Collectables::OnCollectable_Collect.Add(&pickupsCollected_,
                                            [this](CollectablesType) { ++pickupsCollected_; });
    listening_ = true;
    hud_ = world_.FindObjectOfType<HudScreen>(true);
    LookAway();
    band_ = std::fabs(gm_->_PerfectEndYRot);
    end_ = std::fabs(gm_->_EndYRot);
    return true;
}

// The player reads the game, not the screen: what only changes the picture (the ball's shadow and
// spin, the far clip plane, scenery hidden from the view, the pickups' spin) is not worked out.
void PlayerRun::LookAway() {
    for (BallRotater* spin : world_.FindObjectsOfType<BallRotater>(true)) spin->SetEnabled(false);
    for (BlobShadow* shadow : world_.FindObjectsOfType<BlobShadow>(true)) shadow->SetEnabled(false);
    for (HideBlockingElement* hide : world_.FindObjectsOfType<HideBlockingElement>(true))
        hide->SetEnabled(false);
    if (auto* camera = world_.FindObjectOfType<CameraScript>(true)) camera->fitFarClip = false;
}

void PlayerRun::StartLevels() {
    if (setup_.startStrength <= 0 && setup_.startSpeed <= 0 && setup_.startBounce <= 0) return;
    UserModel& model = data_->userModel;
    if (setup_.startStrength > 0) model.strngthLevel = setup_.startStrength;
    if (setup_.startSpeed > 0) model.speedLevel = setup_.startSpeed;
    if (setup_.startBounce > 0) model.bounceLevel = setup_.startBounce;
    data_->UpdateUserModelINDB();
}

bool PlayerRun::PlayRound(int round, RoundRow& row, std::string& error) {
    StartRow(round, row);
    const double meterStart = session_.Clock();
    if (!Shop(row, error) || !Shoot(meterStart, row, error) || !WatchFlight(row, error)) return false;
    const int levelBefore = data_->userModel.mainLevel;
    if (!Collect(row, error) || !BackToMeter(row, error)) return false;
    row.coinsAfter = data_->userModel.currCoin;
    row.diamondsAfter = data_->userModel.currDiamond;
    row.levelUp = data_->userModel.mainLevel > levelBefore;
    return true;
}

void PlayerRun::StartRow(int round, RoundRow& row) const {
    row.player = setup_.player;
    row.playerId = setup_.playerId;
    row.seed = setup_.seed;
    row.round = round;
    row.skill = SkillName(setup_.skill);
    row.policy = PolicyName(setup_.policy);
    row.coinsBefore = data_->userModel.currCoin;
    row.diamondsBefore = data_->userModel.currDiamond;
}

// Between rounds: the policy's purchases, then the levels the shot is played with.
bool PlayerRun::Shop(RoundRow& row, std::string& error) {
    const UserModel& model = data_->userModel;
    UpgradeSpending spent{};
    if (!SpendByPolicy(setup_.policy, *data_, hud_, &spent)) {
        error = "the HUD that buys upgrades is missing";
        return false;
    }
    row.spentCoins = row.coinsBefore - model.currCoin;
    row.spentStrength = spent[static_cast<size_t>(ParameterType::STRENGTH)];
    row.spentSpeed = spent[static_cast<size_t>(ParameterType::SPEED)];
    row.spentBounce = spent[static_cast<size_t>(ParameterType::BOUNCE)];
    row.spentOffline = spent[static_cast<size_t>(ParameterType::OFFLINE)];
    row.spentDiamonds = BuyAvatarsByPolicy(setup_.policy, *data_, world_);
    row.strength = model.strngthLevel;
    row.speed = model.speedLevel;
    row.bounce = model.bounceLevel;
    row.offline = model.offlineLevel;
    row.mainLevel = model.mainLevel;
    coinsAtShot_ = model.currCoin;
    diamondsAtShot_ = model.currDiamond;
    recorder_->Reset();
    launchSpeed_ = 0.0f;
    pickupsLaid_ = pickupsCollected_ = 0;
    return true;
}

bool PlayerRun::Shoot(double meterStart, RoundRow& row, std::string& error) {
    // The meter takes taps a second after it starts.
    const double wait = meterStart + 1.1 - session_.Clock();
    const float target = setup_.angle ? *setup_.angle : DrawAngle(setup_.skill, hand_, band_, end_);
    if ((wait > 0 && !session_.Run({Session::Wait(wait)}, error)) || !session_.TapAt(target, error))
        return false;
    gm_ = session_.Game();
    row.markerAngle = gm_->finalrot;
    row.grade = GradeName(data_->currMeterTye);
    return true;
}

// A player who has seen the ball come to rest taps on through the waits whose outcome is shown (the
// still ball, the distance, the popup's bounce-in); the game accepts those taps from anyone.
bool PlayerRun::WatchFlight(RoundRow& row, std::string& error) {
    const double until = session_.Clock() + kFlightTimeout;
    while (session_.CurrentState() != State::RESULTUI) {
        if (session_.Clock() > until) {
            error = std::string("the flight never came to its result (stuck at ") +
                    EnumName(session_.CurrentState()) + ")";
            return false;
        }
        if (!SkipShownWait(error)) return false;
    }
    if (gm_->_UiResultPopup && gm_->_UiResultPopup->isOpening() && !TapAndLift(error)) return false;
    const UserModel& model = data_->userModel;
    row.launchSpeed = launchSpeed_;
    row.distance = gm_->currDistanceMeter();
    row.bounces = recorder_->bounces;
    row.boosters = recorder_->boosters;
    if (recorder_->lifts > 0) row.boosterLift = recorder_->liftSum / static_cast<float>(recorder_->lifts);
    row.pickupCoins = model.currCoin - coinsAtShot_;
    row.pickupDiamonds = model.currDiamond - diamondsAtShot_;
    row.pickupsLaid = pickupsLaid_;
    row.pickupsCollected = pickupsCollected_;
    return true;
}

// One frame of the round, with a tap when the game would take one to cut the wait short.
bool PlayerRun::SkipShownWait(std::string& error) {
    const State state = session_.CurrentState();
    const bool shown =
        gm_->flightEnded() || state == State::BALLDISTANCEUI ||
        (state == State::LEVEL_UPGRADE && gm_->_UiLvelUpgrade && gm_->_UiLvelUpgrade->Skippable());
    if (!shown) {
        session_.Frame();
        return true;
    }
    return TapAndLift(error);
}

// A tap, and the frame that sees the finger lifted.
bool PlayerRun::TapAndLift(std::string& error) {
    if (!session_.Run({Session::Tap()}, error)) return false;
    session_.Frame();
    return true;
}

bool PlayerRun::Collect(RoundRow& row, std::string& error) {
    const long long beforeCollect = data_->userModel.currCoin;
    if (!session_.Run({Session::Click(kCollectButton)}, error)) return false;
    row.reward = data_->userModel.currCoin - beforeCollect;
    return true;
}

// On to the next meter, through the level-up and the onboarding popup when they come.
bool PlayerRun::BackToMeter(RoundRow& row, std::string& error) {
    const double until = session_.Clock() + 120.0;
    while (session_.CurrentState() != State::METERTAP) {
        if (session_.Clock() > until) {
            error = std::string("the round never came back to the meter (stuck at ") +
                    EnumName(session_.CurrentState()) + ")";
            return false;
        }
        if (session_.CurrentState() == State::ONBOARDING_UI) {
            const UserModel& model = data_->userModel;
            const long long coins = model.currCoin, diamonds = model.currDiamond;
            if (!session_.Run({Session::Wait(1.0), Session::Click(kClaimButton), Session::Wait(0.5)}, error))
                return false;
            row.onboardingCoins += model.currCoin - coins;
            row.onboardingDiamonds += model.currDiamond - diamonds;
        } else if (!SkipShownWait(error)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool PlaySimulatedPlayer(const PlayerSetup& setup, const std::function<void(const RoundRow&)>& onRound,
                         std::string& error) {
    engine::Random::InitState(setup.seed);
    PlayerRun run(setup);
    if (!run.Boot(error)) return false;
    for (int round = 1; round <= setup.rounds; ++round) {
        RoundRow row;
        if (!run.PlayRound(round, row, error)) return false;
        onRound(row);
    }
    return true;
}

}  // namespace app
