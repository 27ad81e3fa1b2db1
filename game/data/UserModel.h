#pragma once
// The player's progress record: the one object the save store keeps. A plain value holder.
#include <cstdint>
#include <vector>

#include "game/data/SlotType.h"

struct UserModel {
    explicit UserModel(int32_t intialLevel_ = 1)
        : mainLevel(intialLevel_),
          characterUnlockLevel(intialLevel_),
          bounceLevel(intialLevel_),
          speedLevel(intialLevel_),
          strngthLevel(intialLevel_),
          offlineLevel(intialLevel_) {}

    int32_t mainLevel;
    int32_t characterUnlockLevel;
    int32_t bounceLevel;
    int32_t speedLevel;
    int32_t strngthLevel;
    int32_t offlineLevel;
    int32_t currCoin = 500;
    int32_t currDiamond = 25;
    int32_t currSelectedWeapon = 0;
    int32_t currSelectedBallWeapon = 0;
    int32_t currSelectedAvatar = 0;
    std::vector<int32_t> purchaseAvatarId{0};  // avatar 0 is owned from the start
    std::vector<SlotType> randomSlectedProps;  // slots that draw a random item each round
    // When the game was last seen running (seconds since 1970, UTC); 0 before any clock was read.
    // Offline earnings pay for the time since.
    int64_t lastSeenTime = 0;

    bool operator==(const UserModel&) const = default;

    // The save file's layout: the saved fields in declaration order. To change it without resetting
    // anyone's progress, add new fields at the end (older files read them as their defaults); for
    // any other change raise kRecordVersion, read the older layout where Serialize's a.version()
    // says so, and bring old records up to date in a Migrate(uint32_t fromVersion) member.
    // tests/data/fixtures/USERMODEL-0.1.0.sav, written by the first release, must always load.
    static constexpr uint32_t kRecordVersion = 1;

    template <class Archive>
    void Serialize(Archive& a) {
        a.Field(mainLevel);
        a.Field(characterUnlockLevel);
        a.Field(bounceLevel);
        a.Field(speedLevel);
        a.Field(strngthLevel);
        a.Field(offlineLevel);
        a.Field(currCoin);
        a.Field(currDiamond);
        a.Field(currSelectedWeapon);
        a.Field(currSelectedBallWeapon);
        a.Field(currSelectedAvatar);
        a.Field(purchaseAvatarId);
        a.Field(randomSlectedProps);
        a.Field(lastSeenTime);
    }
};
