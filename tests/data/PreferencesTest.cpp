// The preference keys and PlayerData over the engine's preference store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/persist/PlayerPrefs.h"
#include "engine/persist/SaveWriter.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerPrefKey.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A fresh install: an empty data directory of its own.
class PreferencesFixture : public ::testing::Test {
  protected:
    // What the next start would read.
    std::string OnDisk() const {
        // Saves go through a shared writer, so it is drained before the file is opened. Without
        // this the test could read the file as it stood before the latest change.
        engine::SaveWriter::Shared().Drain();
        std::ifstream in(dir / engine::kPreferenceFileName);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Declared before dir, which takes its path from it: members are initialised in the order of
    // declaration.
    DataDirectory dataDir;
    const fs::path dir = dataDir.Path();
};

}  // namespace

// The array is indexed by the enumerator's number, so it pins the order as well as the spelling.
// An enumerator inserted in the middle shifts the later names and fails here.
TEST(PlayerPrefKeyNames, AreTheValueNames) {
    const char* names[] = {"LEVEL_KEY", "UPGRADE_LEVEL", "CURR_COIN",     "MAX_DISTANCE", "TOTAL_COIN",
                           "SOUND_ON",  "ONBOARDING",    "PERFECT_SHOTS", "NORMAL_SHOTS"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(PlayerPrefKeyName(static_cast<PlayerPrefKey>(i)), names[i]);
}

TEST_F(PreferencesFixture, AFreshInstallReadsZeroForEveryKeyAndSoundOn) {
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerPrefKeyName(static_cast<PlayerPrefKey>(i))), 0);
    // The loop above read 0 for this same key. The 1 here comes from the caller's default, which
    // is used because the key is absent, and not from a stored value.
    const std::string soundOn = PlayerPrefKeyName(PlayerPrefKey::SOUND_ON);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(soundOn, 1), 1);
}

// Each default belongs to its own getter: a level without progress reads -1, where 0 would look
// like a result, and the unlocked level and blade count start at 1. Music is at 0 and Sound is off
// while Heptic is on, so one shared default would not do.
TEST_F(PreferencesFixture, FreshInstallDefaults) {
    EXPECT_EQ(PlayerData::CurrentLevel(), 0);
    EXPECT_EQ(PlayerData::UnlockedLevel(), 1);
    EXPECT_EQ(PlayerData::GetLevelProgress(7), -1);
    EXPECT_EQ(PlayerData::CurrentBladeIndex(), 1);
    EXPECT_EQ(PlayerData::UnlockedBladeCount(), 1);
    EXPECT_FALSE(PlayerData::GetBladeStatus(3));
    EXPECT_EQ(PlayerData::SelectedAvatarIndex(), 0);
    EXPECT_EQ(PlayerData::LastSavedTimeStamp(), -1);
    EXPECT_EQ(PlayerData::PlayerID(), "");
    EXPECT_FLOAT_EQ(PlayerData::SoundValue(), 1.0f);
    EXPECT_FLOAT_EQ(PlayerData::MusicValue(), 0.0f);
    EXPECT_FALSE(PlayerData::Sound());
    EXPECT_TRUE(PlayerData::Heptic());
    EXPECT_FALSE(PlayerData::PrivacyPolicyAccepted());
    EXPECT_FALSE(PlayerData::IsAvatarPurchased(2));
}

TEST_F(PreferencesFixture, OnlyRaisingWritesKeepTheHighestValue) {
    PlayerData::UnlockedLevel(1);  // not greater than the default 1
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("UnlockedLevel"));
    // The second write is lower than the first and is dropped: after 5 and then 4 the level still
    // reads 5. The blade count below behaves the same way with 4 and then 2.
    PlayerData::SetLevelProgress(3, 5);
    PlayerData::SetLevelProgress(3, 4);
    EXPECT_EQ(PlayerData::GetLevelProgress(3), 5);
    PlayerData::UnlockedBladeCount(4);
    PlayerData::UnlockedBladeCount(2);
    EXPECT_EQ(PlayerData::UnlockedBladeCount(), 4);
    EXPECT_NE(OnDisk().find("\"Level_3\""), std::string::npos);
}

TEST_F(PreferencesFixture, ValuesAreWrittenAtOnceExceptUnlockBlade) {
    // This value does not fit in 32 bits, so reading it back unchanged after the reopen also
    // proves that the time stamp is not narrowed.
    PlayerData::LastSavedTimeStamp(1767225600123);
    PlayerData::PlayerID("player-7");
    PlayerData::Heptic(false);
    PlayerData::SetAvatarPurchased(2);
    const std::string written = OnDisk();
    for (const char* key : {"LastSavedTimeStamp", "PlayerID", "Heptic", "AVATAR_2"})
        EXPECT_NE(written.find(key), std::string::npos) << key;
    // The blade reads as unlocked from memory at once, yet its key is absent from the file even
    // after the drain. Code that needs the unlock to survive a restart cannot rely on this call
    // alone.
    PlayerData::UnlockBlade(3);
    EXPECT_TRUE(PlayerData::GetBladeStatus(3));
    EXPECT_EQ(OnDisk().find("Blade_3"), std::string::npos);

    engine::PlayerPrefs::Reopen();  // the next start
    EXPECT_EQ(PlayerData::LastSavedTimeStamp(), 1767225600123);
    EXPECT_EQ(PlayerData::PlayerID(), "player-7");
    EXPECT_FALSE(PlayerData::Heptic());
    EXPECT_TRUE(PlayerData::IsAvatarPurchased(2));
}

// A flag is compared with exactly 1, so 2 and 5 both read as false. Heptic shows that its default
// of true applies to a missing key and not to an odd stored value.
TEST_F(PreferencesFixture, FlagsAreTrueOnlyForOne) {
    engine::PlayerPrefs::SetInt("Sound", 2);
    engine::PlayerPrefs::SetInt("Heptic", 5);
    EXPECT_FALSE(PlayerData::Sound());
    EXPECT_FALSE(PlayerData::Heptic());
    PlayerData::Sound(true);
    EXPECT_TRUE(PlayerData::Sound());
}

TEST_F(PreferencesFixture, ADamagedTimeStampReadsMinusOneWithAWarning) {
    engine::PlayerPrefs::SetString("LastSavedTimeStamp", "yesterday");
    // The capture has to be in place before the getter runs, because the warning comes from
    // reading the value and not from storing it.
    engine::ScopedLogCapture log;
    EXPECT_EQ(PlayerData::LastSavedTimeStamp(), -1);
    EXPECT_TRUE(
        log.Contains("PlayerData: LastSavedTimeStamp holds 'yesterday', not a whole number; reading -1"));
}
