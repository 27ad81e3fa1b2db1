#pragma once
// The design data: every number designers tune for the economy and the pickups. Loaded once from
// the design file (see GameDataFile.h); read-only afterwards except for the upgrade prices, which
// SetAllUpdateValueOfParameter computes once at start.
//
// Every lookup scans its list in order and takes the first row that matches. A lookup that finds
// no row logs its fixed error text and returns its default instead of failing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Template.h"
#include "game/ball/BoosterType.h"
#include "game/data/BoosterRarity.h"
#include "game/data/ObjectType.h"
#include "game/data/ParameterType.h"
#include "game/round/MetertapType.h"

struct LevelValuePercentageContainer {
    std::string name;
    int32_t _LevelID = 0;
    float _IncreMentPercentage = 0.0f;  // the level's value in percent above the base value
    float _MyCost = 0.0f;               // price of reaching this level; computed at start
    float strengthIncreMentPercentage = 10.0f;
    // SPEED rows only: the launch pitch in percent above the base value, so the angle can stop
    // where it carries furthest while the extra strength (_IncreMentPercentage) goes on rising. A
    // speed table without it takes both from _IncreMentPercentage.
    std::optional<float> pitchPercentage;
};

struct ParameterDataContainer {
    std::string name;
    ParameterType _ParameterType = ParameterType::STRENGTH;
    float _InitialParameterValue = 0.0f;
    float _InitialCurrencyValue = 0.0f;  // base of the price growth
    float _MaxClamp = 0.0f;
    float intialStrength = 0.0f;  // SPEED only: base of the extra strength the speed upgrade gives
    std::vector<LevelValuePercentageContainer> _LevelValuePercentageContainerList;  // one row per level
};

struct LevelDistanceContainer {
    std::string name;
    int32_t _Level = 0;
    float _distance = 0.0f;  // metres of one shot that reach _Level
};

struct CurrenencyValuePercentageUpgrade {
    std::string name;
    int32_t _MinLevel = 0;  // inclusive range
    int32_t _MaxLevel = 0;
    float _IncreMentPercentage = 0.0f;  // price growth per level of the range
};

struct LevelWiseBonusContainer {
    std::string name;
    int32_t _Level = 0;
    float _StrengthInPerc = 0.0f;
    float _CurrencyInPerc = 0.0f;
};

struct DistaceWiseDiamondContainer {
    std::string name;
    int32_t minDistance = 0;  // metres, inclusive range
    int32_t maxDistance = 0;
    int32_t perfectCount = 0;
    int32_t yellowCount = 0;
    int32_t greenCount = 0;
};

struct DiamondInfo {
    int32_t perCoinAmount = 20;
    int32_t perDiamondAmount = 1;
    int32_t coinProb = 0;
    int32_t diamondProb = 0;  // percent of a shot's pickups that are diamonds
    std::vector<DistaceWiseDiamondContainer> distaceWiseDiamondContainerList;
};

struct BoosterContainer {
    std::string name;
    BoosterType boosterType = BoosterType::TRAMPOLINE;
    engine::Template prefab;
    BoosterRarity boosterRarity = BoosterRarity::COMMON;
};

struct BoosterRarityContainer {
    std::string name;
    BoosterRarity boosterRarity = BoosterRarity::COMMON;
    int32_t perc = 0;  // exclusive upper bound of the draws that select this rarity (cumulative)
};

struct PhysicsValueContainer {
    std::string name;
    ObjectType objectType = ObjectType::GROUND;
    float friction = 0.0f;
    float bounce = 0.0f;
    float energyLoss = 1.0f;
};

// The ball's launch limits; held by GameDataManager and filled by the scene, not by the design file.
struct BallPhysicsValueContainer {
    float _MinSpeed = 0.0f;
    float _MaxSpeed = 100.0f;
    float _MinYRot = 0.0f;  // yaw limits, degrees
    float _MaxYRot = 100.0f;
    float _MinXRot = 0.0f;  // pitch limits, degrees
    float _MaxXRot = 100.0f;
};

// Coins earned while the game is closed: a rate a minute for each OFFLINE level (row 0 for level 1),
// paid for at most `capHours` of absence.
struct OfflineEarningsInfo {
    std::vector<float> coinsPerMinute;
    float capHours = 0.0f;
};

class GameDataScriptable {
  public:
    // The inline-sprite tag that draws the coin icon in text labels.
    static constexpr const char* COIN_PREFIX = "<sprite=0>";

    float _IntialPerOneMeterPrice = 0.6f;
    std::vector<ParameterDataContainer> _ParameterDataContainer;
    std::vector<LevelDistanceContainer> _LevelDistanceContainer;  // its length is the highest level
    std::vector<CurrenencyValuePercentageUpgrade> _CurrenencyValuePercentageUpgrade;
    std::vector<LevelWiseBonusContainer> _LevelWiseBonusContainer;
    DiamondInfo diamondInfo;
    engine::Color equippedtexteColor{0, 0, 0, 0};
    engine::Color orangeSelctionColor{0, 0, 0, 0};
    engine::Color redColor{0, 0, 0, 0};
    engine::Color greencolor{0, 0, 0, 0};
    engine::Color blueColor{0, 0, 1, 1};
    engine::Template vfxParticleBatUnlock;
    bool spawnOnlyOnPerfect = false;
    bool spawnOnNextBounce = false;
    bool fakeSpawnOnFirstBouncePoint = false;
    int32_t numberofBosstToBeSpawned = 0;
    float overallChanceToBeBoostSpawned = 30.0f;
    float radiusPercentage = 50.0f;
    int32_t chancesOfSpawningInTrajctrory = 25;
    int32_t chancesOfSpawningOutOfTrajctrory = 75;
    std::vector<BoosterContainer> boosterContainer;
    std::vector<BoosterRarityContainer> boosterRarityContainerList;
    float minBounceAngle = 10.0f;
    std::vector<PhysicsValueContainer> physicsValueContainerList;
    OfflineEarningsInfo offlineEarnings;
    // Diamonds each level's avatar costs, row 0 for the first (owned from the start).
    std::vector<int32_t> avatarPrices;

    // Prices: the row at position j costs _InitialCurrencyValue grown by GetIncrementPerc(1..j+1).
    void SetAllUpdateValueOfParameter();

    bool IsParameterMaxLevelReached(ParameterType type_, int32_t parameterLevel_) const;
    int32_t GetUpgradeCurrencyForParameter(ParameterType type_, int32_t parameterLevel_) const;
    float GetUpgradePercForparameter(ParameterType type_, int32_t parameterLevel_) const;
    float GetUpgradeValueForparameter(ParameterType type_, int32_t parameterLevel_) const;
    float GetStrengthBySpeedParameter(int32_t parameterLevel_) const;
    float GetIncrementPerc(int32_t Level_) const;
    float GetBonusCurrencyIncrementPerc(int32_t level_) const;
    float GetBonusStregthIncrementPerc(int32_t level_) const;
    // Positive infinity when the level has no row.
    float GetDistanceToAchiveByLevel(int32_t level_) const;
    int32_t GetCollatableCount(MetertapType MetertapType_, float distance_) const;
    // Nothing (nullptr) when no row matches.
    const BoosterContainer* GetBoosterContainerByrarity(BoosterRarity BoosterRarity_) const;
    float GetBoosterrarityPerc(BoosterRarity boosterRarity_) const;
    // Draws from the shared random stream.
    bool SpwanInTrajctory() const;
    const BoosterContainer* GetBoosterByProb() const;
    const PhysicsValueContainer* GetPhysicsValueContainer(ObjectType ObjectType_) const;
    // The rate of that OFFLINE level; the last row's beyond the table, 0 without one.
    float OfflineCoinsPerMinute(int32_t offlineLevel_) const;

  private:
    const ParameterDataContainer* FindParameter(ParameterType type_) const;
    const LevelValuePercentageContainer* FindLevelRow(ParameterType type_, int32_t level_) const;
};
