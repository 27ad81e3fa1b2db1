/*
 * Brings a loaded record into range in place and returns a text of what changed. Upper limits are
 * first derived from the table sizes, then the number fields go through one Clamper that gathers
 * the notes, and finally the two lists are filtered. A second run with the same tables changes
 * nothing.
 */
#include "game/data/UserModelLimits.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Stands for "no upper limit" as an ordinary bound, so Clamp needs no special case.
constexpr int32_t kNoLimit = std::numeric_limits<int32_t>::max();

class Clamper {
  public:
    void Clamp(const char* name, int32_t& value, int32_t lo, int32_t hi) {
        // std::clamp is undefined when hi is below lo, so hi is lifted to lo first. A mainLevel of
        // 0 with 40 levels is noted as "mainLevel 0 -> 1".
        const int32_t clamped = std::clamp(value, lo, std::max(lo, hi));
        if (clamped == value) return;
        Note(std::string(name) + " " + std::to_string(value) + " -> " + std::to_string(clamped));
        value = clamped;
    }
    void Note(const std::string& change) { changes += (changes.empty() ? "" : ", ") + change; }
    std::string changes;
};

int32_t Rows(size_t n) {
    // Capping before the cast keeps a huge count from turning negative.
    return static_cast<int32_t>(std::min<size_t>(n, kNoLimit));
}

}  // namespace

std::string ClampUserModel(UserModel& m, const GameDataScriptable* tables) {
    Clamper c;
    // The game levels up while a next level row exists, so the top level is the number of rows;
    // every level has its bat, ball and avatar (ids from 0).
    // A table that is absent or empty limits nothing.
    const auto limit = [](size_t rows) { return rows == 0 ? kNoLimit : Rows(rows); };
    const int32_t levels = tables ? limit(tables->_LevelDistanceContainer.size()) : kNoLimit;
    // The first row of the type decides, as in the table lookups; a type without a row is not
    // limited.
    auto parameterLevels = [&](ParameterType type) {
        if (!tables) return kNoLimit;
        for (const ParameterDataContainer& p : tables->_ParameterDataContainer)
            if (p._ParameterType == type) return limit(p._LevelValuePercentageContainerList.size());
        return kNoLimit;
    };
    // With 40 levels the last id is 39. The no-limit marker passes through unreduced.
    const int32_t lastItem = levels == kNoLimit ? kNoLimit : levels - 1;

    c.Clamp("mainLevel", m.mainLevel, 1, levels);
    c.Clamp("characterUnlockLevel", m.characterUnlockLevel, 1, levels);
    c.Clamp("bounceLevel", m.bounceLevel, 1, parameterLevels(ParameterType::BOUNCE));
    c.Clamp("speedLevel", m.speedLevel, 1, parameterLevels(ParameterType::SPEED));
    c.Clamp("strngthLevel", m.strngthLevel, 1, parameterLevels(ParameterType::STRENGTH));
    c.Clamp("offlineLevel", m.offlineLevel, 1, parameterLevels(ParameterType::OFFLINE));
    c.Clamp("currCoin", m.currCoin, 0, kNoLimit);
    c.Clamp("currDiamond", m.currDiamond, 0, kNoLimit);
    c.Clamp("currSelectedWeapon", m.currSelectedWeapon, 0, lastItem);
    c.Clamp("currSelectedBallWeapon", m.currSelectedBallWeapon, 0, lastItem);
    c.Clamp("currSelectedAvatar", m.currSelectedAvatar, 0, lastItem);

    auto& owned = m.purchaseAvatarId;
    const size_t ownedBefore = owned.size();
    // Remaining ids keep their order, and duplicates stay.
    owned.erase(
        std::remove_if(owned.begin(), owned.end(), [&](int32_t id) { return id < 0 || id > lastItem; }),
        owned.end());
    if (owned.size() != ownedBefore)
        c.Note("purchaseAvatarId lost " + std::to_string(ownedBefore - owned.size()) + " ids outside 0.." +
               std::to_string(lastItem));

    // Only item slots draw at random, each once.
    auto& slots = m.randomSlectedProps;
    std::vector<SlotType> kept;
    // BAT, NONE, BAT, BALL becomes BAT, BALL, noted as 2 lost entries.
    for (SlotType s : slots) {
        const bool item = s == SlotType::BAT || s == SlotType::BALL || s == SlotType::PLAYER;
        if (item && std::find(kept.begin(), kept.end(), s) == kept.end()) kept.push_back(s);
    }
    // Filtering only drops entries, so equal sizes mean an unchanged list.
    if (kept.size() != slots.size()) {
        c.Note("randomSlectedProps lost " + std::to_string(slots.size() - kept.size()) + " entries");
        slots = std::move(kept);
    }
    return c.changes;
}
