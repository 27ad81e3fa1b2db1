#pragma once
// A key-value store of integers, floats and texts, kept in one JSON file.
//
// Values live in memory; Save() writes the whole file atomically when something changed. A file that
// cannot be read is moved aside (never overwritten), a warning names it, and the store starts empty.
// The game uses it through PlayerPrefs (PlayerPrefs.h), which also saves at the end of every frame
// in which a value changed and at exit.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferenceStore {
  public:
    // Kept in memory only; Save() writes nothing.
    PreferenceStore() = default;
    // Reads the file at `path` (a missing file is an empty store).
    explicit PreferenceStore(std::string path);

    // A value stored under another type reads as the default, as an absent key does.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Hands the file to the save writer (SaveWriter.h) when a value changed since the last time.
    // A failed write is logged by the writer (once until a write succeeds again); the next change
    // writes the whole file again. False while the last write of the file failed.
    bool Save();
    bool changed() const { return changed_; }
    const std::string& path() const { return path_; }
    // Why the file could not be read at all (it exists); empty when it was read or is missing.
    const std::string& unreadable() const { return unreadable_; }
    size_t size() const { return values_.size(); }

    // The file's text for these values (keys sorted, so equal stores give equal files).
    std::string ToJson() const;
    // Replaces the values with those of a file's text; false with a reason (and no values) when
    // the text is not a preference file this game reads.
    bool Load(const std::string& text, std::string& reason);

  private:
    using Value = std::variant<int32_t, float, std::string>;
    void Put(std::string_view key, Value value);
    bool Parse(const std::string& text, std::string& reason);

    std::string path_;
    std::string unreadable_;
    std::map<std::string, Value, std::less<>> values_;
    // Top-level sections this version does not know (a newer game's), as JSON text of one object:
    // written back as they were.
    std::string otherSections_;
    bool changed_ = false;
};

}  // namespace engine
