/*
 * Keeps one process-wide preference store behind free functions. Reads go straight to the store;
 * changes first ask the current world for the autosave service, whose hook saves changed values
 * after a frame and whose destructor saves once more. The store opens on first use and is replaced
 * when the data folder changes.
 */
#include "engine/persist/PlayerPrefs.h"

#include <memory>

#include "engine/platform/Application.h"

namespace engine {

namespace {

struct Shared {
    std::unique_ptr<PreferenceStore> store;
    std::string folder;  // the data folder it was opened for
};

Shared& State() {
    static Shared s;
    return s;
}

void Open(Shared& s) {
    s.folder = Application::persistentDataPath();
    s.store = s.folder.empty()
                  ? std::make_unique<PreferenceStore>()
                  : std::make_unique<PreferenceStore>(Application::DataFilePath(kPreferenceFileName));
}

PreferenceStore& Writable() {
    // With no current world the change still lands in the store, but no autosave is requested for
    // it.
    if (World* w = World::Current()) w->GetService<PreferenceAutosave>();
    return PlayerPrefs::store();
}

}  // namespace

namespace PlayerPrefs {

PreferenceStore& store() {
    Shared& s = State();
    if (!s.store) {
        Open(s);
    } else if (s.folder != Application::persistentDataPath()) {
        // Pending changes go to the old folder's file before Open replaces the store that holds
        // them.
        s.store->Save();
        Open(s);
    }
    return *s.store;
}

void Reopen() {
    Shared& s = State();
    // Dropped without a save: changes not yet handed to the writer are lost.
    s.store.reset();
    Open(s);
}

int32_t GetInt(std::string_view key, int32_t defaultValue) {
    return store().GetInt(key, defaultValue);
}
float GetFloat(std::string_view key, float defaultValue) {
    return store().GetFloat(key, defaultValue);
}
std::string GetString(std::string_view key, std::string_view defaultValue) {
    return store().GetString(key, defaultValue);
}
bool HasKey(std::string_view key) {
    return store().HasKey(key);
}
void SetInt(std::string_view key, int32_t value) {
    Writable().SetInt(key, value);
}
void SetFloat(std::string_view key, float value) {
    Writable().SetFloat(key, value);
}
void SetString(std::string_view key, std::string_view value) {
    Writable().SetString(key, value);
}
void DeleteKey(std::string_view key) {
    Writable().DeleteKey(key);
}
void DeleteAll() {
    Writable().DeleteAll();
}
bool Save() {
    return store().Save();
}

}  // namespace PlayerPrefs

PreferenceAutosave::PreferenceAutosave(World& world)
    : hook_(world, FramePhase::AfterFrame, [] {
          Shared& s = State();
          if (s.store && s.store->changed()) s.store->Save();
      }) {}

PreferenceAutosave::~PreferenceAutosave() {
    // Uses State() rather than store(), so ending a world doesn't open a store just to save it.
    Shared& s = State();
    if (s.store) s.store->Save();
}

}  // namespace engine
