/*
 * Answers questions about prices, parameter values, bonuses, pickups, boosters and offline pay by
 * reading the design tables held in the object. Upgrade questions go through FindParameter and
 * then FindLevelRow, which compares level numbers, while the price pass walks the same rows by
 * position. SetAllUpdateValueOfParameter has to run before prices are asked for, because it fills
 * the _MyCost that GetUpgradeCurrencyForParameter reads. Lookups that return a pointer point into
 * the object's own vectors, so the result is valid only while that list is not resized or
 * replaced.
 */
#include "game/data/GameDataScriptable.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

std::string TypeAndLevel(ParameterType type_, int32_t level_) {
    return EnumName(type_) + std::to_string(level_);
}

}  // namespace

const ParameterDataContainer* GameDataScriptable::FindParameter(ParameterType type_) const {
    for (const ParameterDataContainer& p : _ParameterDataContainer)
        if (p._ParameterType == type_) return &p;
    return nullptr;
}

// Matches _LevelID, so rows may stand in any order and a level need not equal its position. The
// result is null both for a missing parameter and for a missing level; callers cannot tell the two
// apart.
const LevelValuePercentageContainer* GameDataScriptable::FindLevelRow(ParameterType type_,
                                                                      int32_t level_) const {
    const ParameterDataContainer* p = FindParameter(type_);
    if (!p) return nullptr;
    for (const LevelValuePercentageContainer& row : p->_LevelValuePercentageContainerList)
        if (row._LevelID == level_) return &row;
    return nullptr;
}

void GameDataScriptable::SetAllUpdateValueOfParameter() {
    for (ParameterDataContainer& p : _ParameterDataContainer) {
        // Starting again from the base value makes a second run give the same prices instead of
        // compounding them.
        float c = p._InitialCurrencyValue;
        // The growth step is chosen by the row's position, not by its _LevelID.
        for (size_t j = 0; j < p._LevelValuePercentageContainerList.size(); ++j) {
            // Growth compounds and already applies to the first row: a base of 100 with 10 percent
            // for levels 1 and 2 gives 110, then 121. The running price keeps its fraction, so
            // rounding does not build up from row to row. A position outside the growth ranges
            // adds 0 percent and repeats the previous price.
            c = c + c * (GetIncrementPerc(static_cast<int32_t>(j) + 1) / 100.0f);
            p._LevelValuePercentageContainerList[j]._MyCost = c;
        }
    }
}

bool GameDataScriptable::IsParameterMaxLevelReached(ParameterType type_, int32_t parameterLevel_) const {
    const ParameterDataContainer* p = FindParameter(type_);
    if (!p) {
        engine::Debug::LogError("Please Fill GetUpgradeCurrencyForParameter Perc Data Returning Default 0" +
                                TypeAndLevel(type_, parameterLevel_));
        // An unknown parameter counts as maxed.
        return true;
    }
    // With 10 rows, level 10 gives false and level 11 gives true. The signed cast matters:
    // compared with an unsigned size, a negative level would turn into a huge number and count as
    // past the end.
    return static_cast<long long>(p->_LevelValuePercentageContainerList.size()) < parameterLevel_;
}

int32_t GameDataScriptable::GetUpgradeCurrencyForParameter(ParameterType type_,
                                                           int32_t parameterLevel_) const {
    // The cast drops the fraction, so a computed price of 132.9 is charged as 132. The stored
    // price must fit in an int32_t.
    if (const LevelValuePercentageContainer* row = FindLevelRow(type_, parameterLevel_))
        return static_cast<int32_t>(row->_MyCost);
    engine::Debug::LogError("Please Fill GetUpgradeCurrencyForParameter Perc Data Returning Default 0 " +
                            TypeAndLevel(type_, parameterLevel_));
    return 0;
}

float GameDataScriptable::GetUpgradePercForparameter(ParameterType type_, int32_t parameterLevel_) const {
    if (const LevelValuePercentageContainer* row = FindLevelRow(type_, parameterLevel_))
        return row->_IncreMentPercentage;
    engine::Debug::LogError("Please Fill GetUpgradePercForparameter Perc Data Returning Default 0 " +
                            TypeAndLevel(type_, parameterLevel_));
    return 0.0f;
}

float GameDataScriptable::GetUpgradeValueForparameter(ParameterType type_, int32_t parameterLevel_) const {
    if (const LevelValuePercentageContainer* row = FindLevelRow(type_, parameterLevel_)) {
        // This needs no null check, since FindLevelRow found a row only by finding the parameter
        // first.
        const float v = FindParameter(type_)->_InitialParameterValue;
        const float percentage = type_ == ParameterType::SPEED && row->pitchPercentage
                                     ? *row->pitchPercentage
                                     : row->_IncreMentPercentage;
        // The percentage is measured from the base, not from the previous level: a base of 40 at
        // 25 percent gives 50.
        return v + v * (percentage / 100.0f);
    }
    engine::Debug::LogError("Please Fill GetUpgradePercForparameter Perc Data Returning Default 0 " +
                            TypeAndLevel(type_, parameterLevel_));
    return 0.0f;
}

// Reads _IncreMentPercentage even when the row has a pitchPercentage, so strength can keep rising
// where GetUpgradeValueForparameter holds the pitch still.
float GameDataScriptable::GetStrengthBySpeedParameter(int32_t parameterLevel_) const {
    if (const LevelValuePercentageContainer* row = FindLevelRow(ParameterType::SPEED, parameterLevel_)) {
        const float s = FindParameter(ParameterType::SPEED)->intialStrength;
        return s + s * (row->_IncreMentPercentage / 100.0f);
    }
    engine::Debug::LogError("Please Fill GetUpgradePercForparameter Perc Data Returning Default 0 " +
                            std::to_string(parameterLevel_));
    return 0.0f;
}

float GameDataScriptable::GetIncrementPerc(int32_t Level_) const {
    for (const CurrenencyValuePercentageUpgrade& r : _CurrenencyValuePercentageUpgrade)
        if (r._MinLevel <= Level_ && Level_ <= r._MaxLevel) return r._IncreMentPercentage;
    engine::Debug::LogError("Please Fill Increment Perc Data Returning Default 0" + std::to_string(Level_));
    return 0.0f;
}

float GameDataScriptable::GetBonusCurrencyIncrementPerc(int32_t level_) const {
    for (const LevelWiseBonusContainer& r : _LevelWiseBonusContainer)
        if (r._Level == level_) return r._CurrencyInPerc;
    engine::Debug::LogError("Please FillGetBonusCurrencyIncrementPerc Returning Default 0");
    return 0.0f;
}

float GameDataScriptable::GetBonusStregthIncrementPerc(int32_t level_) const {
    for (const LevelWiseBonusContainer& r : _LevelWiseBonusContainer)
        if (r._Level == level_) return r._StrengthInPerc;
    engine::Debug::LogError("Please FillGetBonusCurrencyIncrementPerc Returning Default 0");
    return 0.0f;
}

float GameDataScriptable::GetDistanceToAchiveByLevel(int32_t level_) const {
    for (const LevelDistanceContainer& r : _LevelDistanceContainer)
        if (r._Level == level_) return r._distance;
    engine::Debug::LogError("Please FillGetBonusCurrencyIncrementPerc Returning Default Infinity");
    // Infinity keeps a level without a row out of reach, as every finite distance is below it; a
    // default of 0 would make it reached at once.
    return std::numeric_limits<float>::infinity();
}

// Rows that share a bound leave no gap: with 0 to 10 and 10 to 20, a distance of 10 takes the
// first row and 10.5 the second. Once a row matches, a meter value outside the three cases yields
// 0 without a log; the default of 10 is for distances no row covers.
int32_t GameDataScriptable::GetCollatableCount(MetertapType MetertapType_, float distance_) const {
    for (const DistaceWiseDiamondContainer& r : diamondInfo.distaceWiseDiamondContainerList) {
        if (static_cast<float>(r.minDistance) <= distance_ &&
            distance_ <= static_cast<float>(r.maxDistance)) {
            switch (MetertapType_) {
                case MetertapType::PERFECT:
                    return r.perfectCount;
                case MetertapType::YELLOW:
                    return r.yellowCount;
                case MetertapType::GREEN:
                    return r.greenCount;
            }
            return 0;
        }
    }
    engine::Debug::LogError("Please Fill Increment Perc Data Returning Default 10");
    return 10;
}

const BoosterContainer* GameDataScriptable::GetBoosterContainerByrarity(BoosterRarity BoosterRarity_) const {
    for (const BoosterContainer& b : boosterContainer)
        if (b.boosterRarity == BoosterRarity_) return &b;
    engine::Debug::LogError("Please Fill BoosterContainer Data Returning Default Null");
    return nullptr;
}

// Returns the cumulative threshold, not the rarity's own share: with rows of 60 and 90, the second
// gives 90 although its share is 30.
float GameDataScriptable::GetBoosterrarityPerc(BoosterRarity boosterRarity_) const {
    for (const BoosterRarityContainer& r : boosterRarityContainerList)
        if (r.boosterRarity == boosterRarity_) return static_cast<float>(r.perc);
    engine::Debug::LogError("Please Fill GetBoosterrarityPerc Data Returning Default 0");
    return 0.0f;
}

bool GameDataScriptable::SpwanInTrajctory() const {
    // The strict comparison makes a setting of 0 never succeed; at 25, a draw of 24 passes and 25
    // does not.
    return engine::Random::Range(0, 100) < chancesOfSpawningInTrajctrory;
}

// One draw picks the rarity, then the first booster listed with that rarity is returned.
// Thresholds must rise down the list: with 60, 90 and 100, a draw of 59 takes the first row, 60
// the second and 95 the third. The result is also null when the chosen rarity has no booster, so
// callers must check it.
const BoosterContainer* GameDataScriptable::GetBoosterByProb() const {
    const int r = engine::Random::Range(0, 100);
    for (const BoosterRarityContainer& row : boosterRarityContainerList)
        if (row.perc > r) return GetBoosterContainerByrarity(row.boosterRarity);
    // The design file is checked at load for a last threshold of at least 100.
    return nullptr;
}

const PhysicsValueContainer* GameDataScriptable::GetPhysicsValueContainer(ObjectType ObjectType_) const {
    for (const PhysicsValueContainer& r : physicsValueContainerList)
        if (r.objectType == ObjectType_) return &r;
    engine::Debug::LogError("Please Fill GetPhysicsValueContainer Data Returning Default");
    return nullptr;
}

float GameDataScriptable::OfflineCoinsPerMinute(int32_t offlineLevel_) const {
    const std::vector<float>& rates = offlineEarnings.coinsPerMinute;
    // Must come before the clamp below, where size() - 1 would wrap around on an empty table.
    if (rates.empty()) return 0.0f;
    // Raising the level to 1 before subtracting keeps a negative number out of the unsigned cast.
    // With three rates, levels 0 and 1 both use row 0, and level 7 uses row 2.
    const size_t row = static_cast<size_t>(std::max(1, offlineLevel_) - 1);
    return rates[std::min(row, rates.size() - 1)];
}
