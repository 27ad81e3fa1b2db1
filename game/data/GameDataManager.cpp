/*
 * Keeps the player's record in memory and writes it back to the save file as it changes. Awake
 * loads or creates the record before it pays for time away, since the payment depends on the
 * loaded offline level and last seen time. Mutators change userModel first and then go through
 * UpdateUserModelINDB, which stamps the time and hands the record to SaveGameSystem; purchases
 * also wait for the write to finish. Once mSaveRefused is set, saving stops for the session, while
 * play continues on the in-memory record.
 */
#include "game/data/GameDataManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/time/Time.h"
#include "game/data/SaveGameSystem.h"
#include "game/data/UserModelLimits.h"
#include "game/pickups/Collectables.h"
#include "game/round/PlayerScript.h"

void GameDataManager::Awake() {
    LoadOrCreateUserModel();
    if (gameDataScriptable)
        gameDataScriptable->SetAllUpdateValueOfParameter();
    else
        engine::Debug::LogError("GameDataManager has no design data (gameDataScriptable)");
    PayOfflineEarnings();
}

// Moves lastSeenTime forward to the wall clock and never back: with 1000 stored and a clock
// reading 900, it stays 1000, so turning the clock back cannot make the same hours count twice.
// Returns false, leaving the record alone, when no wall time is available.
bool GameDataManager::NoteTimeSeen() {
    const std::optional<int64_t> now = engine::WallClock::Now(engine::Time::unscaledTime());
    if (!now) return false;
    userModel.lastSeenTime = std::max(userModel.lastSeenTime, *now);
    return true;
}

void GameDataManager::PayOfflineEarnings() {
    const std::optional<int64_t> now = engine::WallClock::Now(engine::Time::unscaledTime());
    if (!now || mSaveRefused) return;
    if (gameDataScriptable) {
        // The pay must be worked out before NoteTimeSeen, which would move lastSeenTime up to now
        // and leave no time away to pay for.
        const OfflinePay pay =
            OfflinePayFor(*gameDataScriptable, userModel.offlineLevel, userModel.lastSeenTime, *now);
        if (pay.coins > 0) {
            engine::Debug::Log("Offline earnings: ", pay.coins, " coins for ", AwayText(pay.awaySeconds));
            welcomeBack = pay;
            NoteTimeSeen();
            // The coins and the new time in one write: a quit now can neither lose nor repeat them.
            AddCoinsInModel(pay.coins);
            // AddCoinsInModel has already saved through ChangeWallet, so the save at the end is
            // skipped.
            return;
        }
        if (*now < userModel.lastSeenTime)
            engine::Debug::LogWarning(
                "Offline earnings: the clock is behind the time last seen; nothing paid");
    }
    NoteTimeSeen();
    UpdateUserModelINDB();
}

void GameDataManager::Update() {
    const double t = engine::Time::unscaledTime();
    // Saves the time seen at most once per 60 seconds of unscaled time, so a session that ends
    // abruptly still leaves a recent lastSeenTime. The interval restarts even when the clock gives
    // no time, so the next try is a minute later.
    if (t - mLastNoted < 60.0) return;
    mLastNoted = t;
    if (NoteTimeSeen()) UpdateUserModelINDB();
}

void GameDataManager::OnEnable() {
    Collectables::OnCollectable_Collect.Add(this, &GameDataManager::CBOnCollectableCollectByBall);
}

void GameDataManager::OnDisable() {
    Collectables::OnCollectable_Collect.Remove(this, &GameDataManager::CBOnCollectableCollectByBall);
}

// Fills userModel for each outcome of the read. A good record returns early, as does an unreadable
// one, which must not reach the save at the end; a missing or damaged one falls through to a fresh
// model that is then saved.
void GameDataManager::LoadOrCreateUserModel() {
    SaveGameSystem::Loaded loaded = SaveGameSystem::ReadSaveGame(_USERMODELSAVEPATH);
    const std::string from = SaveGameSystem::GetSavePath(_USERMODELSAVEPATH);
    switch (loaded.status) {
        case SaveGameSystem::Loaded::Record: {
            userModel = std::move(*loaded.record);
            const std::string clamped = ClampUserModel(userModel, gameDataScriptable.get());
            if (!clamped.empty()) {
                engine::Debug::LogWarning("SaveGame: " + from +
                                          " holds values the game never writes; clamped " + clamped);
                // Written back only if clamping changed something, so the file matches the record
                // in memory.
                UpdateUserModelINDB();
            }
            return;
        }
        case SaveGameSystem::Loaded::Unreadable:
            // The bytes may be perfectly good: touch nothing, and let the start stop.
            mStartError = "cannot read the saved progress (" + loaded.reason +
                          "); nothing was renamed or overwritten. Fix the file's permissions or the disk and "
                          "start again";
            engine::Debug::LogError("SaveGame " + mStartError);
            mSaveRefused = true;
            userModel = UserModel(1);
            return;
        case SaveGameSystem::Loaded::Damaged: {
            // Never overwrite what the player earned: keep the damaged file beside the new record.
            std::string keptAs, moveError;
            if (SaveGameSystem::SetAsideSaveGame(_USERMODELSAVEPATH, keptAs, moveError)) {
                engine::Debug::LogError("SaveGame cannot read " + engine::Escaped(from) + " (" +
                                        loaded.reason + "); kept it as " + engine::Escaped(keptAs) +
                                        " and started a new record");
            } else {
                engine::Debug::LogError("SaveGame cannot read " + engine::Escaped(from) + " (" +
                                        loaded.reason + ") and cannot keep it aside (" + moveError +
                                        "); this session's progress is not saved");
                // Turns the save after the switch into a no-op, so the damaged file that could not
                // be moved is not overwritten.
                mSaveRefused = true;
            }
            break;
        }
        case SaveGameSystem::Loaded::Missing:
            break;
    }
    userModel = UserModel(1);
    UpdateUserModelINDB();
}

// The common way to save, and where mSaveRefused is enforced. Returns false without writing when
// saving is refused, otherwise the result of SaveGame.
bool GameDataManager::UpdateUserModelINDB() {
    if (mSaveRefused) return false;  // the unreadable record still sits in the file
    NoteTimeSeen();
    return SaveGameSystem::SaveGame(userModel, _USERMODELSAVEPATH);
}

void GameDataManager::WaitForSave() {
    SaveGameSystem::Flush();
}

void GameDataManager::CBOnCollectableCollectByBall(CollectablesType CollectablesType_) {
    switch (CollectablesType_) {
        case CollectablesType::COIN:
            AddCoinsInModel(gameDataScriptable->diamondInfo.perCoinAmount);
            break;
        case CollectablesType::DIAMOND:
            AdddimondsnModel(gameDataScriptable->diamondInfo.perDiamondAmount);
            break;
    }
}

// Metres times the base price, raised by the main level's bonus percentage, with the fraction
// dropped. At a price of 0.5, 101 metres and a 10 percent bonus, 50.5 + 5.05 = 55.55 pays 55.
int32_t GameDataManager::GetCurrentRewardByMeter(int32_t distanceInMeter_) const {
    const float p = gameDataScriptable->_IntialPerOneMeterPrice;
    const float b = gameDataScriptable->GetBonusCurrencyIncrementPerc(userModel.mainLevel);
    const float base = p * static_cast<float>(distanceInMeter_);
    return static_cast<int32_t>(base + base * (b / 100.0f));
}

// Shared by coins and diamonds; the balance must be a field of userModel, because the save that
// follows writes that record. The sum is taken in 64 bits so it can be clamped before narrowing.
void GameDataManager::ChangeWallet(int32_t& balance, int32_t delta) {
    // A full wallet stays full rather than wrapping round to a debt.
    const int64_t sum = static_cast<int64_t>(balance) + delta;
    balance = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    UpdateUserModelINDB();
    // Raised after gains as well as spending, and for either currency, once the new balance is in
    // place.
    OnCoinDeducted.Raise();
}

void GameDataManager::AddCoinsInModel(int32_t coin_) {
    ChangeWallet(userModel.currCoin, coin_);
}

void GameDataManager::DeduductCoinsInModel(int32_t coin_) {
    ChangeWallet(userModel.currCoin, -coin_);
    WaitForSave();  // a purchase: one tap, on the disk before the game goes on
}

void GameDataManager::AdddimondsnModel(int32_t coin_) {
    ChangeWallet(userModel.currDiamond, coin_);
}

void GameDataManager::DeduductDiamondInModel(int32_t coin_) {
    ChangeWallet(userModel.currDiamond, -coin_);
    WaitForSave();
}

// Only records the id; the wallet is not touched here.
void GameDataManager::PurchaseAvatar(int32_t avatar_) {
    userModel.purchaseAvatarId.push_back(avatar_);
    UpdateUserModelINDB();
    WaitForSave();
}

// True when no row is left for the next level. With 10 rows, level 9 still has one to reach, while
// level 10 gives 10 < 11 and is the maximum.
bool GameDataManager::IsMaxLevelAchived() const {
    return static_cast<long long>(gameDataScriptable->_LevelDistanceContainer.size()) <
           static_cast<long long>(userModel.mainLevel) + 1;
}

bool GameDataManager::CheckForLevelUpdate(int32_t currDistance_) const {
    if (IsMaxLevelAchived()) return false;
    const float distance = gameDataScriptable->GetDistanceToAchiveByLevel(userModel.mainLevel + 1);
    // No row (infinity) or a target beyond the integers is never reached.
    const int32_t target = distance >= 2147483520.0f ? std::numeric_limits<int32_t>::max()
                                                     : static_cast<int32_t>(std::trunc(distance));
    return currDistance_ >= target;
}

void GameDataManager::UpdateLevel() {
    userModel.mainLevel += 1;
    UpdateUserModelINDB();
}

// Selects the new level's bat and ball as well as raising the level. Selections are one below the
// level: going from 3 to 4 selects 3 for both and puts 3 in levelUnlockToShow.
void GameDataManager::LevelUpForShot() {
    userModel.mainLevel += 1;
    userModel.currSelectedWeapon = userModel.mainLevel - 1;
    userModel.currSelectedBallWeapon = userModel.mainLevel - 1;
    levelUnlockToShow = userModel.mainLevel - 1;
    UpdateUserModelINDB();
    WaitForSave();
}

void GameDataManager::UpdateCurrwrntPropsSelction(SlotType SlotType_, int32_t levelNo_) {
    switch (SlotType_) {
        case SlotType::BAT:
            userModel.currSelectedWeapon = levelNo_;
            break;
        case SlotType::BALL:
            userModel.currSelectedBallWeapon = levelNo_;
            break;
        case SlotType::PLAYER:
            userModel.currSelectedAvatar = levelNo_;
            break;
        // These slots have no selection to store, so the record is saved with its selections
        // unchanged.
        case SlotType::NONE:
        case SlotType::SETTING:
            break;
    }
    UpdateUserModelINDB();
}

// Adds the slot only if absent, so repeated calls keep a single entry. The event is raised on
// every call, after the change is in the model.
void GameDataManager::OnRandomSlected(SlotType slotType_) {
    auto& slots = userModel.randomSlectedProps;
    if (std::find(slots.begin(), slots.end(), slotType_) == slots.end()) slots.push_back(slotType_);
    UpdateUserModelINDB();
    PlayerScript::OnRandomSelected.Raise(slotType_);
}

void GameDataManager::OnRandomDESlected(SlotType slotType_) {
    auto& slots = userModel.randomSlectedProps;
    // Erasing one entry is enough because OnRandomSlected adds no duplicates; a slot that is not
    // listed is ignored.
    if (auto it = std::find(slots.begin(), slots.end(), slotType_); it != slots.end()) slots.erase(it);
    UpdateUserModelINDB();
}
