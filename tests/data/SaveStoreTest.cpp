// The save store and the record's life across starts: first start, second start, disk errors,
// damaged files and refused names.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/persist/AtomicFile.h"
#include "engine/persist/BinaryArchive.h"
#include "engine/scene/World.h"
#include "game/data/GameDataManager.h"
#include "game/data/SaveGameSystem.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened gives
// an empty string and no error, so callers that care check that it exists.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file. The stream is a temporary that is closed at the end of the statement,
// so the bytes can be read back on the next line.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Writes beyond `bytes` fail (EFBIG) while it lives, as on a full disk; also for root.
class FileSizeLimit {
  public:
    // The signal is ignored before the limit is lowered. By default SIGXFSZ ends the process,
    // whereas with it ignored the write returns an error that the save code can handle.
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        // Just the soft limit is lowered. The hard limit stays, because a process without
        // privileges could not raise it again in the destructor.
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    // Undone in reverse order: the limit is lifted while the signal is still ignored, so there is
    // no moment when a large write could end the process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the limit and the handler a second time, perhaps while another limit is
    // in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// A data directory of its own for every test.
class SaveStoreFixture : public ::testing::Test {
  protected:
    void SetUp() override { data = std::make_shared<GameDataScriptable>(); }

    // One start of the game: a world whose GameDataManager loads or creates the record.
    struct Start {
        // The world owns the manager, so the pointer below is good for as long as this Start
        // lives. Destroying the Start ends that run of the game.
        engine::World world;
        GameDataManager* manager = nullptr;
    };
    // Start lives on the heap, so returning the pointer does not move the world that the scope
    // refers to. The scope closes on return, after the tables are set, so the manager has them
    // when it checks the loaded record.
    std::unique_ptr<Start> StartGame() {
        auto s = std::make_unique<Start>();
        engine::World::BuildScope scope(s->world);
        s->manager = s->world.CreateGameObject("GameDataManager")->AddComponent<GameDataManager>();
        s->manager->gameDataScriptable = data;
        return s;
    }

    // Decodes the file directly instead of asking SaveGameSystem, so the result does not depend on
    // the loading code under test. The flush is needed because saves may still be waiting to be
    // written.
    UserModel OnDisk() {
        SaveGameSystem::Flush();
        std::string reason;
        auto m = engine::DecodeRecord<UserModel>(ReadBytes(dir / "USERMODEL.sav"), "UserModel", reason);
        EXPECT_TRUE(m.has_value()) << reason;
        // The tests do not expect a record made with -1, so after a failed decode their
        // comparisons fail as well. An ASSERT cannot be used here, since it returns without a
        // value.
        return m.value_or(UserModel(-1));
    }

    DataDirectory dataDir;
    const fs::path dir = dataDir.Path();
    std::shared_ptr<GameDataScriptable> data;
};

// Sees whether the record is on disk when it wakes, after the manager.
class SaveProbe : public engine::Component {
  public:
    // Components wake in the order they were created within the scope, so this result shows what a
    // component created after the manager finds.
    void Awake() override { sawRecord = SaveGameSystem::DoesSaveGameExist("USERMODEL"); }
    bool sawRecord = false;
};

}  // namespace

TEST_F(SaveStoreFixture, AFirstStartWritesTheInitialRecordBeforeAnythingElseRuns) {
    EXPECT_FALSE(SaveGameSystem::DoesSaveGameExist("USERMODEL"));
    engine::World world;
    SaveProbe* probe = nullptr;
    {
        engine::World::BuildScope scope(world);
        world.CreateGameObject("GameDataManager")->AddComponent<GameDataManager>()->gameDataScriptable = data;
        probe = world.CreateGameObject("probe")->AddComponent<SaveProbe>();
    }
    EXPECT_TRUE(probe->sawRecord);
    EXPECT_EQ(SaveGameSystem::GetSavePath("USERMODEL"), (dir / "USERMODEL.sav").string());
    EXPECT_EQ(OnDisk(), UserModel(1));
}

// The first world is destroyed at the end of the inner block, before the second start. What the
// second manager holds can therefore have come from disk alone: 500 + 40 = 540 coins, and the
// random slots in the order they were chosen.
TEST_F(SaveStoreFixture, ASecondStartReadsTheRecordUnchanged) {
    {
        auto first = StartGame();
        first->manager->AddCoinsInModel(40);
        first->manager->OnRandomSlected(SlotType::BALL);
        first->manager->OnRandomSlected(SlotType::BAT);
        first->manager->PurchaseAvatar(3);
        first->manager->UpdateLevel();
    }
    const UserModel saved = OnDisk();
    EXPECT_EQ(saved.currCoin, 540);
    auto second = StartGame();
    EXPECT_EQ(second->manager->userModel, saved);
    EXPECT_EQ(second->manager->userModel.randomSlectedProps,
              (std::vector<SlotType>{SlotType::BALL, SlotType::BAT}));
    EXPECT_EQ(second->manager->userModel.purchaseAvatarId, (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(OnDisk(), saved);  // loading does not write
}

TEST_F(SaveStoreFixture, ADiskErrorKeepsTheChangeInMemoryAndTheNextChangeWritesIt) {
    auto game = StartGame();
    int raised = 0;
    GameDataManager::OnCoinDeducted.Add(this, [&] { ++raised; });
    // The data directory disappears: the write cannot even start.
    SaveGameSystem::Flush();
    // The flush above lets the first start's record reach the disk before the folder goes. A write
    // still waiting would fail outside the capture and upset the count of log lines.
    fs::remove_all(dir);
    {
        engine::ScopedLogCapture log;
        // Two changes mean two failed writes but one line in the log, so a disk that stays broken
        // does not flood it. The flush has to come before the count, or a failure could still be
        // on its way.
        game->manager->AddCoinsInModel(100);
        game->manager->AddCoinsInModel(0);  // fails again: logged once until a write succeeds
        SaveGameSystem::Flush();
        ASSERT_EQ(log.sink().lines.size(), 1u);
        EXPECT_EQ(log.sink().lines[0].text.rfind("SaveGame Exception ", 0), 0u) << log.sink().lines[0].text;
        EXPECT_EQ(log.sink().lines[0].level, engine::LogLevel::Error);
    }
    // Listeners are told of the change even though it could not be saved, and memory holds 500 +
    // 100 + 0 = 600.
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(game->manager->userModel.currCoin, 600);
    fs::create_directories(dir);
    // Each save writes the whole record and not just the field that changed. A diamond change is
    // therefore enough to bring the 100 coins from the failed write to disk as well.
    game->manager->AdddimondsnModel(1);
    GameDataManager::OnCoinDeducted.Remove(this);
    EXPECT_EQ(OnDisk().currCoin, 600);
    EXPECT_EQ(OnDisk().currDiamond, 26);
    // Neither the failed writes nor the successful one may leave a temporary file behind in the
    // data directory.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_FALSE(engine::IsTemporaryFile(entry.path().filename().string())) << entry.path();
}

TEST_F(SaveStoreFixture, AFailedWriteLeavesThePreviousWholeRecord) {
    auto game = StartGame();
    game->manager->AddCoinsInModel(1);
    SaveGameSystem::Flush();
    const std::string before = ReadBytes(dir / "USERMODEL.sav");
    // The disk fills up: the new record cannot be written.
    engine::ScopedLogCapture log;
    {
        // Eight bytes are too few for a record, so the write starts and then fails. The flush has
        // to stay inside this block: a write carried out after the limit is lifted would succeed.
        FileSizeLimit full(8);
        game->manager->AddCoinsInModel(1);
        SaveGameSystem::Flush();
        // The result tells how the previous write ended, not this one, which is why the flush
        // above has to come first. The flush below makes any write started by this call meet the
        // same limit.
        EXPECT_FALSE(game->manager->UpdateUserModelINDB());  // the last write failed
        SaveGameSystem::Flush();
    }
    EXPECT_TRUE(log.Contains("SaveGame Exception "));
    // The file is still the earlier record byte for byte: a write that fails halfway does not
    // touch the file it was meant to replace.
    EXPECT_EQ(ReadBytes(dir / "USERMODEL.sav"), before);
}

TEST_F(SaveStoreFixture, AnUnreadableRecordIsKeptBesideANewOne) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string newer;
    {
        std::string reason;
        ASSERT_TRUE(engine::EncodeRecord(UserModel(7), "UserModel", newer, reason));
        // The rest of the record stays valid, so the version byte alone has to cause the refusal.
        newer[4] = static_cast<char>(engine::kBinaryFormatVersion + 1);  // a later format
    }
    // The body is empty and the record version is one too high, so the reader has to give up on
    // the header before it looks for any fields.
    const std::string laterRecord = engine::WrapRecord("UserModel", "", UserModel::kRecordVersion + 1);
    std::string foreign;
    {
        std::string reason;
        // The content is a valid UserModel under another record name, which shows that the name is
        // checked as well as the layout.
        ASSERT_TRUE(engine::EncodeRecord(UserModel(7), "Other", foreign, reason));
    }
    const Case cases[] = {
        {"random bytes", "\x13\x37 not a save at all \xff\xfe"},
        {"empty", ""},
        {"newer format", newer},
        {"newer record version", laterRecord},
        {"another record", foreign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The game of the previous round may have left a write waiting. Flushing it first keeps it
        // from landing in the new folder over this case's bytes.
        SaveGameSystem::Flush();
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteBytes(dir / "USERMODEL.sav", c.bytes);
        // A new capture for each case, started before the game, so that the count of one line
        // below applies to this case alone.
        engine::ScopedLogCapture log;
        auto game = StartGame();
        EXPECT_EQ(game->manager->userModel, UserModel(1));
        ASSERT_TRUE(fs::exists(dir / "USERMODEL.sav.damaged"));
        // The old bytes are kept unchanged under the new name, and the usual name now holds a
        // fresh record. A player's file from a later release is thus not lost when an earlier one
        // is started.
        EXPECT_EQ(ReadBytes(dir / "USERMODEL.sav.damaged"), c.bytes);
        EXPECT_EQ(OnDisk(), UserModel(1));
        const std::string expected = "SaveGame cannot read " + (dir / "USERMODEL.sav").string();
        ASSERT_EQ(log.sink().lines.size(), 1u);
        EXPECT_EQ(log.sink().lines[0].text.rfind(expected, 0), 0u) << log.sink().lines[0].text;
        EXPECT_NE(log.sink().lines[0].text.find("kept it as " + (dir / "USERMODEL.sav.damaged").string()),
                  std::string::npos);
    }
}

// Loading by itself has no side effects: the file stays where it is and nothing is logged. Setting
// a damaged file aside is part of the manager's start. DoesSaveGameExist looks for the file and
// does not judge its content.
TEST_F(SaveStoreFixture, LoadGameOfDamagedDataIsNothingAndLogsNothing) {
    WriteBytes(dir / "USERMODEL.sav", "garbage");
    engine::ScopedLogCapture log;
    EXPECT_TRUE(SaveGameSystem::DoesSaveGameExist("USERMODEL"));
    EXPECT_FALSE(SaveGameSystem::LoadGame("USERMODEL").has_value());
    EXPECT_TRUE(log.sink().lines.empty());
    EXPECT_TRUE(fs::exists(dir / "USERMODEL.sav"));
}

TEST_F(SaveStoreFixture, SaveLoadDeleteAndRefusedNames) {
    UserModel m(3);
    m.randomSlectedProps = {SlotType::PLAYER, SlotType::BAT};
    EXPECT_TRUE(SaveGameSystem::SaveGame(m, "USERMODEL"));
    // The second save changes a field so that the load below can tell the two apart. It has to
    // return the latest record, even though the test does not flush in between.
    m.currCoin = 1;
    EXPECT_TRUE(SaveGameSystem::SaveGame(m, "USERMODEL"));
    EXPECT_EQ(SaveGameSystem::LoadGame("USERMODEL"), m);
    EXPECT_TRUE(SaveGameSystem::DeleteSaveGame("USERMODEL"));
    EXPECT_FALSE(SaveGameSystem::DoesSaveGameExist("USERMODEL"));
    EXPECT_TRUE(SaveGameSystem::DeleteSaveGame("USERMODEL"));  // nothing to delete is fine

    // Both kinds of slash are refused on every platform, along with the parent folder and the
    // empty name. A save name therefore cannot lead out of the data directory.
    for (const char* name : {"../USERMODEL", "saves/USERMODEL", "a\\b", "..", ""}) {
        SCOPED_TRACE(name);
        engine::ScopedLogCapture log;
        EXPECT_FALSE(SaveGameSystem::SaveGame(m, name));
        EXPECT_TRUE(log.Contains("SaveGame refused the save name"));
    }
    EXPECT_FALSE(fs::exists(dir.parent_path() / "USERMODEL.sav"));
    // The folder has to be empty: the record was deleted above, and no refused name may have left
    // even a partial file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0);
}

TEST_F(SaveStoreFixture, ImpossibleSavedValuesAreClampedWithOneLine) {
    // Ten rows make 10 the highest main level, and the 25 entries of the strength table below make
    // 25 the highest strength level.
    for (int level = 1; level <= 10; ++level)
        data->_LevelDistanceContainer.push_back({"", level, 10.0f * level});
    ParameterDataContainer strength;
    strength._ParameterType = ParameterType::STRENGTH;
    strength._LevelValuePercentageContainerList.resize(25);
    data->_ParameterDataContainer.push_back(strength);

    UserModel wild(1);
    wild.mainLevel = 2147483647;
    wild.characterUnlockLevel = -3;
    wild.strngthLevel = 26;
    wild.speedLevel = 0;  // no SPEED table: only level 1 exists
    wild.currCoin = -40;
    wild.currDiamond = 7;
    // Limits for equipped items: 10 is brought down to 9 and -1 up to 0. The currDiamond of 7 is
    // in range and has to come through unchanged.
    wild.currSelectedWeapon = 10;
    wild.currSelectedAvatar = -1;
    // List entries are dropped, not clamped: 99 and -2 vanish, since moving them into range would
    // hand out an avatar that was not bought. In the next list the second BAT, SETTING and the
    // unknown 77 go too, which leaves one BAT.
    wild.purchaseAvatarId = {0, 4, 99, -2};
    wild.randomSlectedProps = {SlotType::BAT, SlotType::SETTING, SlotType::BAT, static_cast<SlotType>(77)};
    // SaveGame stores the values just as they are. The limits are applied when a manager loads the
    // record, which is the only place in this test where the tables are at hand.
    ASSERT_TRUE(SaveGameSystem::SaveGame(wild, "USERMODEL"));

    engine::ScopedLogCapture log;
    auto game = StartGame();
    const UserModel& m = game->manager->userModel;
    EXPECT_EQ(m.mainLevel, 10);
    EXPECT_EQ(m.characterUnlockLevel, 1);
    EXPECT_EQ(m.strngthLevel, 25);
    EXPECT_EQ(m.speedLevel, 1);
    EXPECT_EQ(m.currCoin, 0);
    EXPECT_EQ(m.currDiamond, 7);
    EXPECT_EQ(m.currSelectedWeapon, 9);
    EXPECT_EQ(m.currSelectedAvatar, 0);
    EXPECT_EQ(m.purchaseAvatarId, (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(m.randomSlectedProps, std::vector<SlotType>{SlotType::BAT});
    // One line names every change (the price table's reports of missing growth rows aside).
    std::vector<std::string> clamped;
    for (const auto& line : log.sink().lines)
        if (line.text.find("SaveGame") != std::string::npos) clamped.push_back(line.text);
    ASSERT_EQ(clamped.size(), 1u);
    EXPECT_NE(clamped[0].find("mainLevel 2147483647 -> 10, characterUnlockLevel -3 -> 1"), std::string::npos)
        << clamped[0];
    // A record with values out of range is corrected, not treated as damaged, so no copy is set
    // aside. The corrected values are also written back, which is why the next start finds nothing
    // to report.
    EXPECT_FALSE(fs::exists(dir / "USERMODEL.sav.damaged"));
    EXPECT_EQ(OnDisk(), m);

    // A record within the tables is taken as it is, silently.
    engine::ScopedLogCapture again;
    // The new Start is a temporary that lives until the comparison is done. The reference m still
    // points into the first game, so that one has to stay alive here as well.
    EXPECT_EQ(StartGame()->manager->userModel, m);
    EXPECT_FALSE(again.Contains("SaveGame"));
}

TEST_F(SaveStoreFixture, ARecordThatCannotBeReadIsLeftAloneAndStopsTheStart) {
    // A folder in the file's place cannot be read, as a file without permissions cannot.
    fs::create_directories(dir / "USERMODEL.sav");
    engine::ScopedLogCapture log;
    auto game = StartGame();
    // Not being able to read a record differs from reading a bad one: the content may be fine, so
    // the start reports an error instead of setting the file aside and creating a new record.
    EXPECT_NE(game->manager->startError().find("USERMODEL.sav: is a directory"), std::string::npos)
        << game->manager->startError();
    game->manager->AddCoinsInModel(5);  // nothing is written this session
    EXPECT_TRUE(fs::is_directory(dir / "USERMODEL.sav"));
    EXPECT_FALSE(fs::exists(dir / "USERMODEL.sav.damaged"));
    // The count covers the coin change above too: skipping the save for this session does not add
    // a second line.
    EXPECT_EQ(log.Count("SaveGame"), 1);
}

TEST_F(SaveStoreFixture, TheFirstReleasesSaveLoadsWhole) {
    // The fixture is copied, so the start and the later save work on the copy and the stored
    // original stays the same for the next run.
    fs::copy_file(fs::path(SIXER_TEST_DIR) / "fixtures" / "USERMODEL-0.1.0.sav", dir / "USERMODEL.sav");
    // The fields are set to values that differ from a new record, so one that was skipped or read
    // in the wrong place shows up. The design tables are empty in this test, and levels such as 9
    // and 12 pass without being clamped.
    UserModel expected(1);
    expected.mainLevel = 7;
    expected.characterUnlockLevel = 6;
    expected.bounceLevel = 4;
    expected.speedLevel = 9;
    expected.strngthLevel = 12;
    expected.offlineLevel = 3;
    expected.currCoin = 123456;
    expected.currDiamond = 78;
    expected.currSelectedWeapon = 5;
    expected.currSelectedBallWeapon = 4;
    expected.currSelectedAvatar = 2;
    expected.purchaseAvatarId = {0, 2, 5};
    expected.randomSlectedProps = {SlotType::BALL, SlotType::PLAYER};
    engine::ScopedLogCapture log;
    auto game = StartGame();
    EXPECT_EQ(game->manager->userModel, expected);
    EXPECT_FALSE(log.Contains("SaveGame"));
    // The next change writes today's format, which reads back the same.
    game->manager->AddCoinsInModel(1);
    // The one coin takes 123456 to 123457. Comparing the whole record shows that the other fields
    // survive the rewrite too.
    expected.currCoin += 1;
    EXPECT_EQ(OnDisk(), expected);
}
