/*
 * Keeps typed preferences in one in-memory map and mirrors them to a versioned JSON file. The
 * constructor reads the file through Parse, and a damaged file is moved aside before anything can
 * be written in its place. Setters and deletions only mark the store as changed; Save turns the
 * whole map into text and hands it to the shared writer. An empty path_ means memory only: values
 * still work, but nothing reaches the disk. Top-level entries that Parse does not know are carried
 * along as text and written back by ToJson.
 */
#include "engine/persist/PreferenceStore.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/persist/AtomicFile.h"
#include "engine/persist/JsonText.h"
#include "engine/persist/SaveWriter.h"

namespace engine {

namespace {
// Parse demands this exact text and ToJson writes it, so changing it makes existing files count as
// damaged.
constexpr const char* kFormat = "sixer-preferences";
// Compared for equality, not as a minimum: raising it without teaching Parse the old number sends
// every existing file down the damaged path.
constexpr int kVersion = 1;
// The game's preferences are a few hundred bytes; a file far larger is damaged, set aside unread.
constexpr size_t kMaxPreferenceFileBytes = 1u << 20;
}  // namespace

// Path_ decides what later saves may do: it survives when the file is missing, valid or
// successfully moved aside, and is cleared when old content still sits there.
PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
    SaveWriter::Shared().Drain();  // a write handed over may still be on its way
    std::string text, error;
    std::string reason;
    switch (ReadWholeFile(path_, text, error, kMaxPreferenceFileBytes)) {
        case ReadResult::Missing:
            // The store starts empty with path_ kept, so the first Save after a change hands over
            // a new file.
            return;
        case ReadResult::Failed:
            // Present but unreadable: never write over it; this store stays in memory only.
            unreadable_ = "cannot read the preferences (" + error + "); nothing was renamed or overwritten";
            Debug::LogWarning("The preference file " + error + "; starting with default preferences");
            break;
        case ReadResult::TooLarge:
            reason = error;
            [[fallthrough]];
        case ReadResult::Ok: {
            // A reason already set by the TooLarge case skips Parse, so an oversized file goes
            // straight to being moved aside.
            if (reason.empty() && Parse(text, reason)) return;
            // Parse fills the map as it goes, so a file that fails halfway leaves entries behind
            // that must be dropped.
            values_.clear();
            otherSections_.clear();
            std::string moveError;
            const std::string kept = MoveAside(path_, moveError);
            if (kept.empty()) {
                Debug::LogWarning("The preference file " + Escaped(path_) + " is damaged (" + reason +
                                  ") and could not be moved aside (" + moveError +
                                  "); starting with defaults");
                // Writing over it would lose it: keep this store in memory only.
                path_.clear();
            } else {
                Debug::LogWarning("The preference file " + Escaped(path_) + " is damaged (" + reason +
                                  "); it was kept as " + Escaped(kept) +
                                  " and the game starts with default preferences");
            }
            // Returning here skips the clearing of path_ below; after a successful move the
            // original name is free for the next Save.
            return;
        }
    }
    // Reached only from the Failed case, after the messages are built.
    path_.clear();
}

// Replaces the contents from text without touching path_ or changed_. On failure the store ends up
// empty, not back at its former values.
bool PreferenceStore::Load(const std::string& text, std::string& reason) {
    values_.clear();
    otherSections_.clear();
    if (Parse(text, reason)) return true;
    values_.clear();
    otherSections_.clear();
    return false;
}

// Adds to values_ without clearing it first and may stop midway, so callers clean up after a false
// result. A key present in several sections keeps the last one read, in the order int, float,
// string.
bool PreferenceStore::Parse(const std::string& text, std::string& reason) {
    if (text.empty()) {
        reason = "the file is empty";
        return false;
    }
    // ReadJsonText reports only whether the text could be read; the verdict on its content comes
    // out through this flag.
    bool read = false;
    JsonError error;
    const auto readDocument = [&](const nlohmann::json& doc) {
        const auto format = doc.is_object() ? doc.find("format") : doc.end();
        if (!doc.is_object() || format == doc.end() || !format->is_string() || *format != kFormat) {
            reason = "not a preference file";
            return false;
        }
        if (!doc.contains("version") || doc["version"] != kVersion) {
            reason = "unknown version " +
                     (doc.contains("version") ? JsonExcerpt(doc["version"]) : std::string("(none)"));
            return false;
        }
        nlohmann::json others = nlohmann::json::object();
        for (const auto& [key, v] : doc.items())
            if (key != "format" && key != "version" && key != "int" && key != "float" && key != "string")
                others[key] = v;
        // Held as compact text, and left empty when there is nothing extra, which DeleteAll and
        // ToJson test for.
        otherSections_ = others.empty() ? std::string() : DumpJson(others, -1);
        for (const char* section : {"int", "float", "string"}) {
            if (!doc.contains(section)) continue;
            const nlohmann::json& group = doc[section];
            if (!group.is_object()) {
                reason = std::string("\"") + section + "\" is not an object";
                return false;
            }
            for (const auto& [key, v] : group.items()) {
                const std::string where = std::string("\"") + section + "\" value \"" + Printable(key) + "\"";
                if (section[0] == 'i') {
                    // Unsigned first: a huge one read as signed would wrap into range.
                    if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<uint64_t>() > INT32_MAX) ||
                        v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX) {
                        reason = where + " is not a 32-bit integer";
                        return false;
                    }
                    // The value is now within -2147483648 to 2147483647, so the cast loses
                    // nothing; 2147483648 was refused above.
                    values_[key] = static_cast<int32_t>(v.get<int64_t>());
                } else if (section[0] == 'f') {
                    // JSON has no NaN or infinity; they are written as null and read back as NaN.
                    if (v.is_null()) {
                        values_[key] = std::nanf("");
                    } else if (v.is_number()) {
                        const double d = v.get<double>();
                        // Checked before narrowing, since converting a double beyond float's range
                        // is undefined. 1e39 is refused, as the largest float is about 3.4e38.
                        if (!(std::fabs(d) <= std::numeric_limits<float>::max())) {
                            reason = where + " is out of range for a 32-bit float";
                            return false;
                        }
                        values_[key] = static_cast<float>(d);
                    } else {
                        reason = where + " is not a number";
                        return false;
                    }
                } else {
                    if (!v.is_string()) {
                        reason = where + " is not a text";
                        return false;
                    }
                    values_[key] = v.get<std::string>();
                }
            }
        }
        return true;
    };
    if (!ReadJsonText(
            text, JsonComments::Refused, [&](const nlohmann::json& doc) { read = readDocument(doc); },
            error)) {
        reason = error.line == 0 ? "cannot be read (" + error.message + ")"
                                 : "not valid JSON: parse error at line " + std::to_string(error.line) +
                                       ", column " + std::to_string(error.column) + ": " + error.message;
        return false;
    }
    // When this is false, readDocument has already filled in the reason.
    return read;
}

std::string PreferenceStore::ToJson() const {
    nlohmann::json doc = nlohmann::json::object();
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    nlohmann::json ints = nlohmann::json::object(), floats = nlohmann::json::object(),
                   strings = nlohmann::json::object();
    // The stored type picks the section, which is how a value gets its type back on the next read.
    for (const auto& [key, value] : values_) {
        if (const auto* i = std::get_if<int32_t>(&value))
            ints[key] = *i;
        else if (const auto* f = std::get_if<float>(&value))
            floats[key] = *f;
        else
            strings[key] = std::get<std::string>(value);
    }
    doc["int"] = std::move(ints);
    doc["float"] = std::move(floats);
    doc["string"] = std::move(strings);
    if (!otherSections_.empty()) {
        // Parsed with exceptions off: a failure gives a discarded value, which is not an object
        // and is skipped. Parse filtered out the five reserved names, so this cannot overwrite the
        // sections above.
        const nlohmann::json others = nlohmann::json::parse(otherSections_, nullptr, false);
        if (others.is_object())
            for (const auto& [key, v] : others.items()) doc[key] = v;
    }
    // A text that is not UTF-8 gets its bad bytes replaced rather than failing the whole save.
    return DumpJson(doc) + "\n";
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Types are not converted: a key last set as a float gives defaultValue here, although HasKey
    // says true.
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

// Marks a change only when something differs, so setting the same value each frame causes no
// write. The comparison includes the type: replacing integer 1 with float 1.0 is a change.
void PreferenceStore::Put(std::string_view key, Value value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        changed_ = true;
    } else if (it->second != value) {
        it->second = std::move(value);
        changed_ = true;
    }
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    Put(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    changed_ = true;
}

void PreferenceStore::DeleteAll() {
    // Unknown sections count as content too, so a store holding only those is still emptied and
    // marked changed.
    if (values_.empty() && otherSections_.empty()) return;
    values_.clear();
    otherSections_.clear();
    changed_ = true;
}

bool PreferenceStore::Save() {
    // In memory-only mode this reports success and leaves changed_ set.
    if (!changed_ || path_.empty()) return true;
    SaveWriter& writer = SaveWriter::Shared();
    writer.Write(path_, ToJson(), "Cannot save the preferences: ");
    // Cleared once the text is handed over, so a later Save writes again only after another
    // change.
    changed_ = false;
    return !writer.failing(path_);
}

}  // namespace engine
