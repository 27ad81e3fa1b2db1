#pragma once
// The owner of the player's progress record and the door to the design data. It loads the record
// at creation (or creates and saves a new one), computes the upgrade prices, and writes the whole
// record to the save store after every change.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "game/data/GameDataScriptable.h"
#include "game/data/OfflineEarnings.h"
#include "game/data/ParameterType.h"
#include "game/data/SlotType.h"
#include "game/data/UserModel.h"
#include "game/pickups/CollectablesType.h"
#include "game/round/MetertapType.h"

class PowerLogicScript;

class GameDataManager : public engine::Component {
  public:
    // Raised after every change of coins or diamonds, additions included.
    static inline engine::Event<> OnCoinDeducted;

    // Settings the scene fills.
    BallPhysicsValueContainer ballPhysicsValueContainer;
    std::shared_ptr<GameDataScriptable> gameDataScriptable;
    // Working state others read and write.
    UserModel userModel{1};
    ParameterType _CurrSelctedParameterInUI = ParameterType::STRENGTH;
    engine::Ref<PowerLogicScript> _powerLogicScript;
    static constexpr const char* _USERMODELSAVEPATH = "USERMODEL";
    MetertapType currMeterTye = MetertapType::PERFECT;
    // The bat whose unlock the level-up has still to show, or -1. Not saved: the level and the bat
    // are saved already, so a restart simply shows them unlocked.
    int32_t levelUnlockToShow = -1;
    // The offline earnings paid at this start, for the welcome-back popup; it clears them once shown.
    std::optional<OfflinePay> welcomeBack;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Notes the time every minute, so a game that is killed is not paid for the time it ran.
    void Update() override;

    // Why the game must not go on: the saved record exists but cannot be read. Empty otherwise.
    const std::string& startError() const { return mStartError; }

    // One full write of the record; false when the save store failed (the record stays in memory).
    bool UpdateUserModelINDB();
    // Waits until the record handed over is on the disk: the moments a player would miss most (the
    // collect, a purchase, a level-up) are one tap each, never in a flight, so they can wait for
    // the write (5 to 50 ms) instead of the kill bound of the writer thread.
    void WaitForSave();
    void CBOnCollectableCollectByBall(CollectablesType CollectablesType_);
    int32_t GetCurrentRewardByMeter(int32_t distanceInMeter_) const;
    void AddCoinsInModel(int32_t coin_);
    void DeduductCoinsInModel(int32_t coin_);
    void AdddimondsnModel(int32_t coin_);
    void DeduductDiamondInModel(int32_t coin_);
    void PurchaseAvatar(int32_t avatar_);
    bool CheckForLevelUpdate(int32_t currDistance_) const;
    void UpdateLevel();
    // A shot that reached the next level: the level rises and the new level's bat and ball are
    // equipped in one write, before the level-up popup celebrates it, so no tap and no quit during
    // the popup can lose it. The new bat's unlock is left to show.
    void LevelUpForShot();
    bool IsMaxLevelAchived() const;
    // The shot's force; defined beside the shot force in game/round/.
    engine::Vector3 GetFinalForceVectorFromGameData(float meterPerc_, float meterpercIn0to100_);
    void UpdateCurrwrntPropsSelction(SlotType SlotType_, int32_t levelNo_);
    void OnRandomSlected(SlotType slotType_);
    void OnRandomDESlected(SlotType slotType_);

  private:
    void LoadOrCreateUserModel();
    // Pays the time since the game was last seen, by the OFFLINE level, and saves at once.
    void PayOfflineEarnings();
    // Moves lastSeenTime on to the clock's time (never back); false without a clock.
    bool NoteTimeSeen();
    void ChangeWallet(int32_t& balance, int32_t delta);

    bool mSaveRefused = false;
    double mLastNoted = 0.0;
    std::string mStartError;
};
