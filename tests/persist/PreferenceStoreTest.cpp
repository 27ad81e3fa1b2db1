/*
 * Checks a JSON preference store through real files: a test sets values, saves them, and opens a
 * second store on the same path to see what landed. Tests that start from a bad file capture the
 * log first, because opening the store is what logs; they expect an empty store, one warning and
 * the bad file moved to a ".damaged" name. The PlayerPrefs tests drive the same store through
 * static calls whose file lies in Application's data folder, so the folder has to be set before
 * the preferences are reopened. Raw looks at a saved file drain the shared SaveWriter first, since
 * a save may still be waiting there.
 */
#include "engine/persist/PreferenceStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/persist/AtomicFile.h"
#include "engine/persist/PlayerPrefs.h"
#include "engine/persist/SaveWriter.h"
#include "engine/platform/Application.h"
#include "engine/scene/World.h"
#include "tests/support/TempDir.h"

namespace {

// The second store is opened without draining the writer, so opening must already see what Save
// handed over. The defaults passed on reading differ from the stored values where a lost one could
// hide: SOUND_ON holds 0 and is read with default 1.
TEST(PreferenceStore, ValuesSurviveAReopenWithTheirTypes) {
    TempDir dir;
    const std::string path = dir.File("p.json");
    {
        engine::PreferenceStore s(path);
        s.SetInt("SOUND_ON", 0);
        s.SetFloat("MusicValue", 0.25f);
        // The quotes and the newline have to be escaped in JSON, so this value checks writing and
        // parsing together.
        s.SetString("PlayerID", "abc \"quoted\"\n");
        s.SetInt("gone", 3);
        // Set and deleted before any save: the key must not reach the file at all.
        s.DeleteKey("gone");
        EXPECT_TRUE(s.changed());
        ASSERT_TRUE(s.Save());
        EXPECT_FALSE(s.changed());
    }
    engine::PreferenceStore s(path);
    EXPECT_EQ(s.GetInt("SOUND_ON", 1), 0);
    EXPECT_FLOAT_EQ(s.GetFloat("MusicValue"), 0.25f);
    EXPECT_EQ(s.GetString("PlayerID"), "abc \"quoted\"\n");
    EXPECT_FALSE(s.HasKey("gone"));
    // A key read as another type gives the default, as an absent one does.
    EXPECT_EQ(s.GetInt("MusicValue", 9), 9);
    EXPECT_EQ(s.GetString("SOUND_ON", "x"), "x");
    EXPECT_EQ(s.GetInt("absent", -1), -1);
    s.DeleteAll();
    EXPECT_EQ(s.size(), 0u);
}

TEST(PreferenceStore, SettingTheSameValueIsNoChange) {
    engine::PreferenceStore s;
    s.SetInt("a", 1);
    // With no path there is no file to fail on, so Save succeeds and still leaves the change
    // pending.
    ASSERT_TRUE(s.Save());
    EXPECT_TRUE(s.changed());  // memory only: nothing was written, the change stays
    engine::PreferenceStore t;
    EXPECT_FALSE(t.changed());
    // Deleting an absent key and clearing an empty store remove nothing, so neither may mark the
    // store as changed; otherwise an idle game would have something to save.
    t.DeleteKey("x");
    t.DeleteAll();
    EXPECT_FALSE(t.changed());
}

TEST(PreferenceStore, DamagedFilesAreKeptAsideAndTheStoreStartsEmpty) {
    // The cases go from text that does not parse, through a wrong top-level type and an unknown
    // version, to single values of the wrong type or size. One bad value condemns the whole file.
    // 5000000000 is above the 32-bit maximum of 2147483647 and would turn into 705032704 if it
    // were merely cut to 32 bits.
    const char* damaged[] = {
        "",
        "{ not json",
        "[1, 2, 3]",
        R"({"format": "sixer-preferences", "version": 2})",
        R"({"format": "sixer-preferences", "version": 1, "int": {"a": "text"}})",
        R"({"format": "sixer-preferences", "version": 1, "int": {"a": 5000000000}})",
        R"({"format": "sixer-preferences", "version": 1, "string": {"a": 1}})",
    };
    for (const char* text : damaged) {
        // A new folder per case, so a ".damaged" file found below can come from this case alone.
        TempDir dir;
        const std::string path = dir.File("p.json");
        WriteText(path, text);
        engine::ScopedLogCapture log;
        engine::PreferenceStore s(path);
        EXPECT_EQ(s.size(), 0u) << text;
        // The copy must match byte for byte, even when the file was empty, so that nothing of the
        // player's data is lost.
        EXPECT_EQ(ReadText(path + ".damaged"), text);
        ASSERT_EQ(log.sink().lines.size(), 1u) << text;
        EXPECT_NE(log.sink().lines[0].text.find(path + ".damaged"), std::string::npos)
            << log.sink().lines[0].text;
        // The next save writes a fresh file and leaves the kept copy alone.
        s.SetInt("a", 1);
        ASSERT_TRUE(s.Save());
        EXPECT_EQ(engine::PreferenceStore(path).GetInt("a"), 1);
        EXPECT_EQ(ReadText(path + ".damaged"), text);
    }
}

TEST(PreferenceStore, TheWarningSaysWhatIsWrongAndWhere) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"{\n  \"format\": \"sixer-preferences\",\n  \"int\": {\"a\": 1,,}\n}\n",
         "not valid JSON: parse error at line 3, column"},
        {R"({"format": "sixer-preferences", "version": 2})", "unknown version 2"},
        {R"({"format": "sixer-preferences", "version": 1, "int": {"a": 18446744073709551615}})",
         R"("int" value "a" is not a 32-bit integer)"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.File("p.json");
        WriteText(path, c.text);
        engine::ScopedLogCapture log;
        engine::PreferenceStore s(path);
        EXPECT_EQ(s.size(), 0u) << c.text;
        ASSERT_EQ(log.sink().lines.size(), 1u) << c.text;
        // Searching for the path, the fixed words and the reason as one string pins their order;
        // the text after the reason, such as the column number, stays open.
        EXPECT_NE(log.sink().lines[0].text.find(path + " is damaged (" + c.reason), std::string::npos)
            << log.sink().lines[0].text;
    }
}

// Hostile files: each is damaged, kept aside whole and named in one short warning, and the game
// starts with defaults (a version nested 65 000 deep once overflowed the stack at every start).
TEST(PreferenceStore, HostileFilesAreKeptAsideWithAShortWarning) {
    const auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const std::string head = R"({"format": "sixer-preferences", )";
    // The first bracket stands in column 44 and is level 2, inside the outer object. Level 64 is
    // then in column 106, and the bracket in column 107 is the first one too deep. Sixty brackets
    // make 61 levels, which parses and so reaches the version check. The strings of 1 << 19
    // characters stay below the limit of 1048576 bytes, so they test the shortening of messages
    // and not the size check.
    const struct {
        std::string text, reason;
        long long sparseSize = 0;  // made this large (holes) instead of written
    } cases[] = {
        {head + "\"version\": " + nested(65000) + "}",
         "not valid JSON: parse error at line 1, column 107: nested too deeply (more than 64 levels)"},
        {head + "\"version\": " + nested(60) + "}", "unknown version [[[[[[[[[[[[[[[[[[["},
        {head + "\"version\": [\"" + std::string(1 << 19, 'v') + "\"]}", "unknown version [\"vvvvvvvvv"},
        // The parser's own message quotes the token it stopped in: cut short too.
        {head + "\"version\": \"" + std::string(1 << 19, 'v') + "\x01\"}", "last read: '\"vvvvvvvvv"},
        {head + "\"version\": 1,\n\"int\": {\"SOUND_ON\": 0,\n\"SOUND_ON\": 1}}",
         "line 3, column 1: the key \"SOUND_ON\" appears twice in one object (line 2, column 9, and here)"},
        {head + "\"version\": 1}", "is 42949672960 bytes, more than the 1048576 it may hold", 40LL << 30},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.File("p.json");
        WriteText(path, c.text);
        if (c.sparseSize) {
            // Growing the file this way leaves a hole that takes almost no disk space. The text in
            // front is a valid start, so the size has to be what rejects it: 40 << 30 is
            // 42949672960 bytes.
            ASSERT_EQ(::truncate(path.c_str(), c.sparseSize), 0);
        }
        engine::ScopedLogCapture log;
        engine::PreferenceStore s(path);
        EXPECT_EQ(s.size(), 0u);
        ASSERT_EQ(log.sink().lines.size(), 1u);
        const std::string& line = log.sink().lines[0].text;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line.substr(0, 400);
        // The bound covers the whole line, path included, though the offending token may be half a
        // megabyte long.
        EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
        EXPECT_TRUE(engine::FileExists(path + ".damaged"));
        // The bad file is moved and not copied, so the next start does not meet it again.
        EXPECT_FALSE(engine::FileExists(path));
    }
}

// Sections a newer game wrote stay in the file when this one saves.
TEST(PreferenceStore, UnknownSectionsAreKept) {
    TempDir dir;
    const std::string path = dir.File("p.json");
    // "int" is a section this store knows and changes; the other two must pass through load and
    // save untouched.
    WriteText(path, R"({"format": "sixer-preferences", "version": 1, "bool": {"x": true},
                        "future_section": [1, {"a": "b"}], "int": {"a": 1}})");
    {
        engine::PreferenceStore s(path);
        s.SetInt("b", 2);
        ASSERT_TRUE(s.Save());
        // The file is read directly below, so the write has to be on disk by then.
        engine::SaveWriter::Shared().Drain();
    }
    const auto doc = nlohmann::json::parse(ReadText(path));
    EXPECT_EQ(doc["bool"], nlohmann::json::parse(R"({"x": true})"));
    EXPECT_EQ(doc["future_section"], nlohmann::json::parse(R"([1, {"a": "b"}])"));
    EXPECT_EQ(doc["int"]["a"], 1);
    EXPECT_EQ(doc["int"]["b"], 2);
}

// JSON has no number for NaN, so the store needs another form for it that it also accepts on
// reading. The default of 1.0 tells a kept NaN from a lost key, and the empty log shows that the
// file was not taken for damaged.
TEST(PreferenceStore, NanFloatsSurviveAsNan) {
    TempDir dir;
    const std::string path = dir.File("p.json");
    {
        engine::PreferenceStore s(path);
        s.SetFloat("f", std::nanf(""));
        ASSERT_TRUE(s.Save());
    }
    engine::ScopedLogCapture log;
    EXPECT_TRUE(std::isnan(engine::PreferenceStore(path).GetFloat("f", 1.0f)));
    EXPECT_TRUE(log.sink().lines.empty());
}

// PlayerPrefs and the data folder are static and outlive a test. Each test therefore gets its own
// folder, and TearDown detaches both from it before the dir member deletes it.
class PlayerPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Application::SetPersistentDataPath(dir.path);
        // Reopen must come after the path is set, or the preferences would stay with the previous
        // file.
        engine::PlayerPrefs::Reopen();
    }
    void TearDown() override {
        engine::Application::SetPersistentDataPath("");
        engine::PlayerPrefs::Reopen();
    }
    std::string file() const { return dir.File(engine::kPreferenceFileName); }
    // Whether the file is on disk once the writes handed over are done.
    bool Written() const {
        // Without the drain a pending write would look like a missing file, and the checks for
        // "not written" would prove nothing.
        engine::SaveWriter::Shared().Drain();
        return engine::FileExists(file());
    }
    TempDir dir;
};

TEST_F(PlayerPrefsTest, ChangesReachTheFileAtTheEndOfTheFrame) {
    engine::World world;
    world.Tick(0.02f);
    EXPECT_FALSE(Written());

    // Makes its change in the second Update, so the first tick with the component present still
    // has nothing to save, and the second must both take the change and write it.
    struct Setter : engine::Component {
        void Update() override {
            if (++frames == 2) engine::PlayerPrefs::SetInt("MAX_DISTANCE", 42);
        }
        int frames = 0;
    };
    world.CreateGameObject("setter")->AddComponent<Setter>();
    world.Tick(0.02f);
    EXPECT_FALSE(Written());
    world.Tick(0.02f);
    ASSERT_TRUE(Written());
    // Drops the values in memory, so the read below has to come from the file.
    engine::PlayerPrefs::Reopen();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MAX_DISTANCE"), 42);
}

TEST_F(PlayerPrefsTest, ExplicitSaveAndSaveAtWorldEnd) {
    engine::PlayerPrefs::SetString("PlayerID", "p1");
    EXPECT_TRUE(engine::PlayerPrefs::Save());
    EXPECT_EQ(engine::PreferenceStore(file()).GetString("PlayerID"), "p1");
    {
        engine::World world;
        engine::PlayerPrefs::SetFloat("SoundValue", 0.5f);
        // No tick has run and nothing was saved since the change, so a store opened on the file
        // still gives the default; the end of the world's scope is what writes 0.5.
        EXPECT_FLOAT_EQ(engine::PreferenceStore(file()).GetFloat("SoundValue", -1.0f), -1.0f);
    }
    EXPECT_FLOAT_EQ(engine::PreferenceStore(file()).GetFloat("SoundValue", -1.0f), 0.5f);
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Reopen();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("PlayerID"));
}

TEST(Application, DataFilesJoinTheFolderWithOneSeparator) {
    engine::Application::SetPersistentDataPath("/data/sixer/");
    EXPECT_EQ(engine::Application::DataFilePath("USERMODEL.sav"), "/data/sixer/USERMODEL.sav");
    // An empty folder gives an empty path and not "/USERMODEL.sav", which would point at the root
    // of the disk. It also clears the static folder for later tests.
    engine::Application::SetPersistentDataPath("");
    EXPECT_EQ(engine::Application::DataFilePath("USERMODEL.sav"), "");
    EXPECT_EQ(engine::Application::versionCode(), SIXER_VERSION_CODE);
}

}  // namespace
