#pragma once
// The game's preferences: integers, floats and texts by key, kept across runs.
//
//   PlayerPrefs::SetInt("SOUND_ON", 0);
//   const bool soundOn = PlayerPrefs::GetInt("SOUND_ON", 1) == 1;
//
// The values live in "preferences.json" in Application::persistentDataPath() (in memory only while
// that is empty). They are written at the end of every frame in which one changed, on Save(), and
// when the world or the program ends normally.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/persist/PreferenceStore.h"
#include "engine/scene/PhaseHook.h"
#include "engine/scene/World.h"

namespace engine {

inline constexpr const char* kPreferenceFileName = "preferences.json";

namespace PlayerPrefs {
int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
void SetInt(std::string_view key, int32_t value);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
void SetFloat(std::string_view key, float value);
std::string GetString(std::string_view key, std::string_view defaultValue = {});
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
// Writes changed values now. False when the file cannot be written (logged).
bool Save();

// The store behind the facade, opened on first use at the current data folder (and reopened when
// the folder changes).
PreferenceStore& store();
// Forgets the values in memory and reads the file again, as the next start would (tests).
void Reopen();
}  // namespace PlayerPrefs

// Saves changed preferences at the end of every frame of its world, and when the world ends.
// PlayerPrefs adds it to the current world on the first change.
class PreferenceAutosave final : public Service {
  public:
    explicit PreferenceAutosave(World& world);
    ~PreferenceAutosave() override;
    PreferenceAutosave(const PreferenceAutosave&) = delete;
    PreferenceAutosave& operator=(const PreferenceAutosave&) = delete;

  private:
    PhaseHook hook_;
};

}  // namespace engine
