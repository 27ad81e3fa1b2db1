#pragma once
// How a simulated player spends its coins between rounds: the policies and the upgrade each buys.
#include <array>
#include <optional>
#include <string>

#include "game/data/GameDataScriptable.h"
#include "game/data/ParameterType.h"
#include "game/data/UserModel.h"

class GameDataManager;
class HudScreen;
namespace engine {
class World;
}

namespace app {

enum class Policy { Cheapest, StrengthFirst, Balanced, None };

const char* PolicyName(Policy p);
std::optional<Policy> ParsePolicy(const std::string& text);

// The save's level of an upgrade.
int LevelOf(const UserModel& m, ParameterType t);
// The upgrade the policy buys next, when it wants one and can pay for it.
std::optional<ParameterType> NextPurchase(Policy policy, const UserModel& m,
                                          const GameDataScriptable& design);
// Buys what the policy wants through the HUD's upgrade panel, as a player's taps would, until it
// wants nothing more or cannot pay. False when there is no HUD or design data to buy through.
// `spent` (when given) adds the coins each upgrade took, by ParameterType.
using UpgradeSpending = std::array<long long, static_cast<size_t>(ParameterType::COUNT)>;
bool SpendByPolicy(Policy policy, GameDataManager& data, HudScreen* hud, UpgradeSpending* spent = nullptr);
// Diamonds have one use, the avatars: every policy but none buys the cheapest avatar it does not own
// whenever its diamonds pay for it, through the avatar list's cells as a player's taps would.
// Returns the diamonds spent.
long long BuyAvatarsByPolicy(Policy policy, GameDataManager& data, engine::World& world);

}  // namespace app
