/*
 * Maps typed accessors onto preference keys and keeps no copy, so each getter asks the store
 * again. Plain integers and flags are set through SetIntNow, which saves straight away, while
 * progress values pass through RaiseIntNow, which cannot lower them. A getter and its setter must
 * agree on the key text and, for raised values, on the default too, because the comparison starts
 * from it.
 */
#include "game/data/PlayerData.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/persist/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs::GetInt;

void SetIntNow(const std::string& key, int32_t value) {
    engine::PlayerPrefs::SetInt(key, value);
    engine::PlayerPrefs::Save();
}

// Writes only a strictly greater value; equal or smaller leaves the store and the disk alone.
void RaiseIntNow(const std::string& key, int32_t defaultValue, int32_t value) {
    // With nothing stored, the default is the value to beat: on a fresh store UnlockedLevel(1)
    // tests 1 > 1 and writes nothing, while UnlockedLevel(2) is stored.
    if (value > GetInt(key, defaultValue)) SetIntNow(key, value);
}

bool Flag(const std::string& key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

// Numbered("Level_", 3) gives "Level_3". The number is not checked, so -1 simply makes the
// separate key "Level_-1".
std::string Numbered(const char* prefix, int32_t n) {
    return prefix + std::to_string(n);
}

}  // namespace

int32_t PlayerData::CurrentLevel() {
    return GetInt("CurrentLevel", 0);
}
void PlayerData::CurrentLevel(int32_t value) {
    SetIntNow("CurrentLevel", value);
}

int32_t PlayerData::UnlockedLevel() {
    return GetInt("UnlockedLevel", 1);
}
void PlayerData::UnlockedLevel(int32_t value) {
    RaiseIntNow("UnlockedLevel", 1, value);
}

int32_t PlayerData::GetLevelProgress(int32_t level) {
    return GetInt(Numbered("Level_", level), -1);
}
void PlayerData::SetLevelProgress(int32_t level, int32_t value) {
    // Starting from -1 lets a first progress of 0 be stored, since 0 > -1.
    RaiseIntNow(Numbered("Level_", level), -1, value);
}

int32_t PlayerData::CurrentBladeIndex() {
    return GetInt("CurrentBladeIndex", 1);
}
void PlayerData::CurrentBladeIndex(int32_t value) {
    SetIntNow("CurrentBladeIndex", value);
}

int32_t PlayerData::UnlockedBladeCount() {
    return GetInt("UnlockedBladeCount", 1);
}
void PlayerData::UnlockedBladeCount(int32_t value) {
    RaiseIntNow("UnlockedBladeCount", 1, value);
}

bool PlayerData::GetBladeStatus(int32_t blade) {
    return Flag(Numbered("Blade_", blade), false);
}
void PlayerData::UnlockBlade(int32_t blade) {
    // Sets the flag without a Save, so it waits for a later one, such as the Save made when
    // UnlockedBladeCount rises.
    engine::PlayerPrefs::SetInt(Numbered("Blade_", blade), 1);
}

int32_t PlayerData::SelectedAvatarIndex() {
    return GetInt("SelectedAvatarIndex", 0);
}
void PlayerData::SelectedAvatarIndex(int32_t value) {
    SetIntNow("SelectedAvatarIndex", value);
}

int64_t PlayerData::LastSavedTimeStamp() {
    // Text carries the full 64-bit value, which the int32_t used for the integer keys could not.
    const std::string text = engine::PlayerPrefs::GetString("LastSavedTimeStamp", "-1");
    int64_t value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: from_chars stops at the first character that does not fit, so "12x"
    // yields 12 without an error and only the end test rejects it. Empty text or a number too
    // large for 64 bits sets ec.
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::Debug::LogWarning("PlayerData: LastSavedTimeStamp holds '" + text +
                                  "', not a whole number; reading -1");
        // Callers cannot tell this from an absent key. The bad text stays stored, so the warning
        // returns on each read until a new stamp is set.
        return -1;
    }
    return value;
}
void PlayerData::LastSavedTimeStamp(int64_t value) {
    engine::PlayerPrefs::SetString("LastSavedTimeStamp", std::to_string(value));
    engine::PlayerPrefs::Save();
}

std::string PlayerData::PlayerID() {
    return engine::PlayerPrefs::GetString("PlayerID", "");
}
void PlayerData::PlayerID(const std::string& value) {
    engine::PlayerPrefs::SetString("PlayerID", value);
    engine::PlayerPrefs::Save();
}

float PlayerData::SoundValue() {
    return engine::PlayerPrefs::GetFloat("SoundValue", 1.0f);
}
void PlayerData::SoundValue(float value) {
    engine::PlayerPrefs::SetFloat("SoundValue", value);
    engine::PlayerPrefs::Save();
}

float PlayerData::MusicValue() {
    return engine::PlayerPrefs::GetFloat("MusicValue", 0.0f);
}
void PlayerData::MusicValue(float value) {
    engine::PlayerPrefs::SetFloat("MusicValue", value);
    engine::PlayerPrefs::Save();
}

bool PlayerData::Sound() {
    return Flag("Sound", false);
}
void PlayerData::Sound(bool value) {
    SetIntNow("Sound", value ? 1 : 0);
}

bool PlayerData::Heptic() {
    return Flag("Heptic", true);
}
void PlayerData::Heptic(bool value) {
    SetIntNow("Heptic", value ? 1 : 0);
}

bool PlayerData::PrivacyPolicyAccepted() {
    return Flag("PrivacyPolicyAccepted", false);
}
void PlayerData::PrivacyPolicyAccepted(bool value) {
    SetIntNow("PrivacyPolicyAccepted", value ? 1 : 0);
}

bool PlayerData::IsAvatarPurchased(int32_t avatarID) {
    return Flag(Numbered("AVATAR_", avatarID), false);
}
void PlayerData::SetAvatarPurchased(int32_t avatarID) {
    SetIntNow(Numbered("AVATAR_", avatarID), 1);
}
