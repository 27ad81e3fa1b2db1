/*
 * Decides what a simulated player buys and makes the purchases through the game's own interface.
 * NextPurchase only reads the save and the design data; SpendByPolicy calls it again after each
 * press of the upgrade button, so every choice sees the levels and coins the last one left.
 * Avatars are bought in a loop of their own, paid in diamonds. Both loops measure spending as the
 * fall in the save's balance, not from the listed prices.
 */
#include "app/SimulatedPlayerPolicies.h"

#include <algorithm>
#include <array>

#include "engine/scene/World.h"
#include "game/data/GameDataManager.h"
#include "game/ui/BatItem.h"
#include "game/ui/HudScreen.h"

namespace app {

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

std::optional<Policy> ParsePolicy(const std::string& text) {
    // A policy missing from this list cannot be parsed, even when PolicyName knows it. The match
    // is exact, case included.
    for (Policy p : {Policy::Cheapest, Policy::StrengthFirst, Policy::Balanced, Policy::None})
        if (text == PolicyName(p)) return p;
    return std::nullopt;
}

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

std::optional<ParameterType> NextPurchase(Policy policy, const UserModel& m,
                                          const GameDataScriptable& design) {
    constexpr std::array<ParameterType, 3> kPlay{ParameterType::STRENGTH, ParameterType::SPEED,
                                                 ParameterType::BOUNCE};
    constexpr std::array<ParameterType, 4> kAll{ParameterType::STRENGTH, ParameterType::SPEED,
                                                ParameterType::BOUNCE, ParameterType::OFFLINE};
    // Both helpers ask about the level that would be bought, one above the save's: with speed at 3
    // they ask about 4.
    auto open = [&](ParameterType t) { return !design.IsParameterMaxLevelReached(t, LevelOf(m, t) + 1); };
    auto price = [&](ParameterType t) { return design.GetUpgradeCurrencyForParameter(t, LevelOf(m, t) + 1); };
    // Takes arrays of different lengths, hence the auto parameter. The strict comparison leaves a
    // tie with the type listed first, and the result is empty when no type is open.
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
            // Speed and bounce get coins only once strength can go no higher; this policy does not
            // buy offline.
            want = open(ParameterType::STRENGTH)
                       ? std::optional(ParameterType::STRENGTH)
                       : cheapestOf(std::array{ParameterType::SPEED, ParameterType::BOUNCE});
            break;
        case Policy::Balanced:
            // Picks the lowest level, the earlier type winning a tie: with strength 3, speed 2 and
            // bounce 2, speed replaces strength and bounce does not replace speed.
            for (ParameterType t : kPlay)
                if (open(t) && (!want || LevelOf(m, t) < LevelOf(m, *want))) want = t;
            break;
    }
    // The purse is checked only after the choice, so a policy saves up for what it wants. With 50
    // coins, strength at 80 and speed at 40, StrengthFirst buys nothing.
    if (want && price(*want) <= m.currCoin) return want;
    return std::nullopt;
}

bool SpendByPolicy(Policy policy, GameDataManager& data, HudScreen* hud, UpgradeSpending* spent) {
    if (!hud || !data.gameDataScriptable) return false;
    // Ends when NextPurchase returns nothing, so it relies on each press changing the coins or the
    // levels in the save.
    while (auto t = NextPurchase(policy, data.userModel, *data.gameDataScriptable)) {
        const long long before = data.userModel.currCoin;
        // What the tab and the upgrade button do.
        hud->UpdateDynamicPanel(*t);
        // Must follow the panel update, which selects the upgrade to be bought.
        hud->CbOnUpgradeButtonLicked();
        // Adds to what the caller's array already holds, so it must be zeroed first if one round's
        // sums are wanted.
        if (spent) (*spent)[static_cast<size_t>(*t)] += before - data.userModel.currCoin;
    }
    return true;
}

long long BuyAvatarsByPolicy(Policy policy, GameDataManager& data, engine::World& world) {
    if (policy == Policy::None) return 0;
    const long long before = data.userModel.currDiamond;
    for (;;) {
        // Looked up afresh on each pass, so an avatar bought on the last one is skipped.
        const auto& owned = data.userModel.purchaseAvatarId;
        BatItem* cheapest = nullptr;
        for (BatItem* cell : world.FindObjectsOfType<BatItem>(true)) {
            if (cell->_SlotType != SlotType::PLAYER || cell->_isRandom) continue;
            if (std::find(owned.begin(), owned.end(), cell->_levelIndex) != owned.end()) continue;
            if (!cheapest || cell->_purchaseAmt < cheapest->_purchaseAmt) cheapest = cell;
        }
        // If the cheapest is too dear, so are the others, and the search can stop.
        if (!cheapest || cheapest->_purchaseAmt > data.userModel.currDiamond) break;
        cheapest->OnClickBat();
    }
    return before - data.userModel.currDiamond;
}

}  // namespace app
