// The progress record and wallet: rewards, level-ups, equipped items, random slots and events.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/data/GameDataManager.h"
#include "game/data/SaveGameSystem.h"
#include "game/pickups/Collectables.h"
#include "game/round/PlayerScript.h"

namespace {

// Gives each test a manager with a new record and small design tables whose rows are chosen for
// their edges: a fractional distance, a bonus of zero and a level with no bonus row.
class ProgressFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // This fixture sets up no data directory of its own, so a record saved by an earlier test
        // is removed first. Otherwise the manager would load that one instead of creating the
        // initial record.
        SaveGameSystem::DeleteSaveGame("USERMODEL");
        data = std::make_shared<GameDataScriptable>();
        // The rows are level 1 at 0, level 2 at 50 and level 3 at 120.9. The fraction in the last
        // one lets the level-up test tell truncation from rounding.
        for (int level = 1; level <= 3; ++level)
            data->_LevelDistanceContainer.push_back({"", level, level == 3 ? 120.9f : 50.0f * (level - 1)});
        // Levels 1 and 2 get bonuses of 0 and 10 percent. Level 3 is left out on purpose, to
        // exercise the lookup's fallback.
        data->_LevelWiseBonusContainer.push_back({"", 1, 0.0f, 0.0f});
        data->_LevelWiseBonusContainer.push_back({"", 2, 0.0f, 10.0f});
        // The scope stays open until SetUp returns, so the tables are assigned before the building
        // of the manager is complete.
        engine::World::BuildScope scope(world);
        manager = world.CreateGameObject("GameDataManager")->AddComponent<GameDataManager>();
        manager->gameDataScriptable = data;
    }
    // The event is static and outlives the test, while its listeners capture locals by reference.
    // Clearing it keeps a later test from calling into a dead stack frame.
    void TearDown() override { GameDataManager::OnCoinDeducted.Clear(); }

    engine::World world;
    std::shared_ptr<GameDataScriptable> data;
    GameDataManager* manager = nullptr;
};

}  // namespace

TEST_F(ProgressFixture, AFirstStartHasTheInitialRecord) {
    const UserModel& m = manager->userModel;
    EXPECT_EQ(m.mainLevel, 1);
    EXPECT_EQ(m.strngthLevel, 1);
    EXPECT_EQ(m.speedLevel, 1);
    EXPECT_EQ(m.bounceLevel, 1);
    EXPECT_EQ(m.offlineLevel, 1);
    EXPECT_EQ(m.currCoin, 500);
    EXPECT_EQ(m.currDiamond, 25);
    EXPECT_EQ(m.purchaseAvatarId, std::vector<int32_t>{0});
    EXPECT_TRUE(m.randomSlectedProps.empty());
}

// The expected values fit 0.6 coins a metre: 1 m gives 0.6 and pays 0, and 2 m gives 1.2 and pays
// 1. At level 2, 250 m gives 150, and the 10 percent bonus makes it 165.
TEST_F(ProgressFixture, RewardByMetresTruncatesAfterTheLevelBonus) {
    EXPECT_EQ(manager->GetCurrentRewardByMeter(0), 0);
    EXPECT_EQ(manager->GetCurrentRewardByMeter(1), 0);
    EXPECT_EQ(manager->GetCurrentRewardByMeter(2), 1);
    manager->userModel.mainLevel = 2;
    EXPECT_EQ(manager->GetCurrentRewardByMeter(250), 165);
    // No bonus row: the plain reward, after the lookup's report.
    manager->userModel.mainLevel = 3;
    engine::ScopedLogCapture log;
    EXPECT_EQ(manager->GetCurrentRewardByMeter(250), 150);
    EXPECT_TRUE(log.Contains("Please FillGetBonusCurrencyIncrementPerc Returning Default 0"));
}

TEST_F(ProgressFixture, LevelUpNeedsTheTruncatedNextDistanceAndStopsAtTheLastLevel) {
    manager->userModel.mainLevel = 2;
    EXPECT_FALSE(manager->IsMaxLevelAchived());
    // From level 2 the next row is 120.9, which is truncated to 120: a distance of 120 is enough
    // and 119 is not.
    EXPECT_TRUE(manager->CheckForLevelUpdate(120));
    EXPECT_FALSE(manager->CheckForLevelUpdate(119));
    manager->userModel.mainLevel = 3;
    EXPECT_TRUE(manager->IsMaxLevelAchived());
    EXPECT_FALSE(manager->CheckForLevelUpdate(1000000));
    // A table with a hole: the missing row is never reached.
    data->_LevelDistanceContainer[2]._Level = 9;
    // Level 3 now has no row, so its distance is reported as infinity, and even a distance just
    // under the largest int does not reach it.
    manager->userModel.mainLevel = 2;
    engine::ScopedLogCapture log;
    EXPECT_FALSE(manager->CheckForLevelUpdate(2147483647 - 1));
    EXPECT_TRUE(log.Contains("Please FillGetBonusCurrencyIncrementPerc Returning Default Infinity"));
}

// A change of zero counts too, hence five calls from five changes. The coins go 500 + 0 + 30 - 600
// = -70 and the diamonds 25 + 2 - 7 = 20.
TEST_F(ProgressFixture, EveryWalletChangeRaisesOnCoinDeductedOnce) {
    int raised = 0;
    GameDataManager::OnCoinDeducted.Add(this, [&] { ++raised; });
    manager->AddCoinsInModel(0);
    manager->AddCoinsInModel(30);
    manager->DeduductCoinsInModel(600);
    manager->AdddimondsnModel(2);
    manager->DeduductDiamondInModel(7);
    EXPECT_EQ(raised, 5);
    EXPECT_EQ(manager->userModel.currCoin, -70);  // not guarded: callers check the balance
    EXPECT_EQ(manager->userModel.currDiamond, 20);
}

TEST_F(ProgressFixture, AFullWalletStaysFullInsteadOfWrapping) {
    manager->userModel.currCoin = std::numeric_limits<int32_t>::max() - 1;
    // There is room for one more coin, so 19 of the 20 are lost at the limit. The deduction below
    // then starts from the largest int, with no memory of the lost coins.
    manager->AddCoinsInModel(20);
    EXPECT_EQ(manager->userModel.currCoin, std::numeric_limits<int32_t>::max());
    manager->DeduductCoinsInModel(100);
    EXPECT_EQ(manager->userModel.currCoin, std::numeric_limits<int32_t>::max() - 100);
    manager->userModel.currDiamond = std::numeric_limits<int32_t>::max();
    manager->AdddimondsnModel(1);
    EXPECT_EQ(manager->userModel.currDiamond, std::numeric_limits<int32_t>::max());
}

TEST_F(ProgressFixture, PickupsPayTheDesignAmountsWhileEnabled) {
    // Both amounts sit in diamondInfo, the one for coins included. One coin pickup takes 500 to
    // 525, and one diamond pickup takes 25 to 27.
    data->diamondInfo.perCoinAmount = 25;
    data->diamondInfo.perDiamondAmount = 2;
    Collectables::OnCollectable_Collect.Raise(CollectablesType::COIN);
    Collectables::OnCollectable_Collect.Raise(CollectablesType::DIAMOND);
    EXPECT_EQ(manager->userModel.currCoin, 525);
    EXPECT_EQ(manager->userModel.currDiamond, 27);
    // The pickup event is static and can still be raised, so it is the manager that has to stop
    // reacting while it is disabled.
    manager->SetEnabled(false);
    Collectables::OnCollectable_Collect.Raise(CollectablesType::COIN);
    EXPECT_EQ(manager->userModel.currCoin, 525);
}

TEST_F(ProgressFixture, EquippedItemsAndRandomSlots) {
    manager->UpdateCurrwrntPropsSelction(SlotType::BAT, 3);
    manager->UpdateCurrwrntPropsSelction(SlotType::BALL, 2);
    manager->UpdateCurrwrntPropsSelction(SlotType::PLAYER, 1);
    // A copy, not a reference: comparing it with the live record below proves that SETTING, which
    // has no equipped item, changes no field at all.
    const UserModel before = manager->userModel;
    manager->UpdateCurrwrntPropsSelction(SlotType::SETTING, 4);
    EXPECT_EQ(manager->userModel, before);
    EXPECT_EQ(before.currSelectedWeapon, 3);
    EXPECT_EQ(before.currSelectedBallWeapon, 2);
    EXPECT_EQ(before.currSelectedAvatar, 1);

    std::vector<SlotType> raised;
    // The listener writes to a local vector, so it has to be removed before the test ends.
    // TearDown clears just the coin event.
    PlayerScript::OnRandomSelected.Add(this, [&](SlotType s) { raised.push_back(s); });
    manager->OnRandomSlected(SlotType::BAT);
    manager->OnRandomSlected(SlotType::BAT);
    manager->OnRandomSlected(SlotType::PLAYER);
    PlayerScript::OnRandomSelected.Remove(this);
    // Raised even when the slot was already random.
    EXPECT_EQ(raised, (std::vector<SlotType>{SlotType::BAT, SlotType::BAT, SlotType::PLAYER}));
    // BALL was not in the list, so removing it changes nothing. BAT had been selected twice but is
    // held once, so a single removal below is enough to drop it.
    manager->OnRandomDESlected(SlotType::BALL);
    EXPECT_EQ(manager->userModel.randomSlectedProps,
              (std::vector<SlotType>{SlotType::BAT, SlotType::PLAYER}));
    manager->OnRandomDESlected(SlotType::BAT);
    EXPECT_EQ(manager->userModel.randomSlectedProps, std::vector<SlotType>{SlotType::PLAYER});

    // The id is appended on each call, also when it is already owned, so the list can hold
    // duplicates and its length is not the number of different avatars.
    manager->PurchaseAvatar(2);
    manager->PurchaseAvatar(2);
    EXPECT_EQ(manager->userModel.purchaseAvatarId, (std::vector<int32_t>{0, 2, 2}));
    manager->UpdateLevel();
    EXPECT_EQ(manager->userModel.mainLevel, 2);
}
