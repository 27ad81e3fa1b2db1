#pragma once
// Class-wide accessors over further preference keys. Readers pass the default shown when the key is
// absent. Accessors marked "written at once" ask the store to write to disk after setting.
// Flags read true only when the stored integer is exactly 1.
#include <cstdint>
#include <string>

class PlayerData {
  public:
    PlayerData() = delete;

    // "CurrentLevel", default 0; written at once.
    static int32_t CurrentLevel();
    static void CurrentLevel(int32_t value);
    // "UnlockedLevel", default 1; only raised, written at once when raised.
    static int32_t UnlockedLevel();
    static void UnlockedLevel(int32_t value);
    // "Level_{n}", default -1; only raised, written at once when raised.
    static int32_t GetLevelProgress(int32_t level);
    static void SetLevelProgress(int32_t level, int32_t value);
    // "CurrentBladeIndex", default 1; written at once.
    static int32_t CurrentBladeIndex();
    static void CurrentBladeIndex(int32_t value);
    // "UnlockedBladeCount", default 1; only raised, written at once when raised.
    static int32_t UnlockedBladeCount();
    static void UnlockedBladeCount(int32_t value);
    // "Blade_{n}", default false; UnlockBlade is not written at once.
    static bool GetBladeStatus(int32_t blade);
    static void UnlockBlade(int32_t blade);
    // "SelectedAvatarIndex", default 0; written at once.
    static int32_t SelectedAvatarIndex();
    static void SelectedAvatarIndex(int32_t value);
    // "LastSavedTimeStamp", a decimal text, default "-1"; written at once.
    static int64_t LastSavedTimeStamp();
    static void LastSavedTimeStamp(int64_t value);
    // "PlayerID", default empty; written at once.
    static std::string PlayerID();
    static void PlayerID(const std::string& value);
    // "SoundValue" (default 1) and "MusicValue" (default 0), floats; written at once.
    static float SoundValue();
    static void SoundValue(float value);
    static float MusicValue();
    static void MusicValue(float value);
    // Flags: "Sound" (default false), "Heptic" (default true), "PrivacyPolicyAccepted" (default
    // false); written at once.
    static bool Sound();
    static void Sound(bool value);
    static bool Heptic();
    static void Heptic(bool value);
    static bool PrivacyPolicyAccepted();
    static void PrivacyPolicyAccepted(bool value);
    // "AVATAR_{n}", default false; SetAvatarPurchased is written at once.
    static bool IsAvatarPurchased(int32_t avatarID);
    static void SetAvatarPurchased(int32_t avatarID);
};
