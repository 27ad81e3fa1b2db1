/*
 * Checks how analytics events travel from the caller through a client into a file of one JSON
 * object per line, and what that file holds after repeated runs, torn lines, failed writes and
 * trimming. Some tests go through the static Analytics front, whose client and data path are
 * shared by the whole process and are reset between uses; the others build a FileAnalyticsClient
 * directly on a path in a temporary directory. Events must be flushed, or their client destroyed,
 * before the file is read back.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/analytics/Analytics.h"
#include "engine/analytics/FileAnalyticsClient.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/World.h"
#include "tests/support/TempDir.h"

namespace {

using engine::ProgressionStatus;

// Parses strictly: json::parse throws on a torn line, which fails the calling test. A test that
// must tolerate fragments uses FileAnalyticsClient::ReadLines instead.
std::vector<nlohmann::json> Lines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::istringstream in(ReadText(path));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(AnalyticsFile, EventsLandInOrderOneObjectPerLineWithGameTime) {
    TempDir dir;
    engine::Application::SetPersistentDataPath(dir.path);
    // Drops any client left from earlier. With none set, events go to kAnalyticsFileName under the
    // persistent data path, so that path is in place before the first event.
    engine::Analytics::SetClient(nullptr);
    {
        engine::World world;
        for (int i = 0; i < 50; ++i) world.Tick(0.02f);  // one second of game time
        engine::Analytics::Initialize();
        engine::Analytics::Initialize();  // once only
        // At half speed a 0.02 tick adds 0.01 of game time, so the next events are stamped 1.01
        // rather than 1.02.
        world.time().timeScale = 0.5f;
        world.Tick(0.02f);
        engine::Analytics::NewProgressionEvent(ProgressionStatus::Start, "Level 4");
        for (int i = 0; i < 100; ++i)
            engine::Analytics::NewProgressionEvent(ProgressionStatus::Complete,
                                                   "Distance " + std::to_string(i));
        engine::Analytics::NewProgressionEvent(ProgressionStatus::Complete, "Level 2", "Star 3");
        engine::Analytics::Flush();
    }
    const auto lines = Lines(dir.File(engine::kAnalyticsFileName));
    // One initialize, one start, 100 distances and the final Level 2 event make 103; a second
    // initialize line would make it 104. The distances therefore sit at indexes 2 to 101.
    ASSERT_EQ(lines.size(), 103u);
    EXPECT_EQ(lines[0]["event"], "initialize");
    EXPECT_NEAR(lines[0]["time"].get<double>(), 1.0, 1e-6);
    EXPECT_EQ(lines[1]["event"], "progression");
    EXPECT_EQ(lines[1]["status"], "start");
    EXPECT_EQ(lines[1]["progression01"], "Level 4");
    // An event sent without a second part leaves the key out instead of storing an empty string.
    EXPECT_FALSE(lines[1].contains("progression02"));
    EXPECT_NEAR(lines[1]["time"].get<double>(), 1.01, 1e-6);  // game time, slowed
    for (int i = 0; i < 100; ++i) EXPECT_EQ(lines[2 + i]["progression01"], "Distance " + std::to_string(i));
    EXPECT_EQ(lines[102]["status"], "complete");
    EXPECT_EQ(lines[102]["progression02"], "Star 3");
    engine::Application::SetPersistentDataPath("");
    engine::Analytics::SetClient(nullptr);
}

TEST(AnalyticsFile, RunsAppendToTheSameFile) {
    TempDir dir;
    const std::string path = dir.File(engine::kAnalyticsFileName);
    // There is no Flush here: the client's destructor at the end of each pass has to store the
    // event. The second client must then add to the file instead of truncating it, giving Strength
    // 5 and Strength 6.
    for (int run = 0; run < 2; ++run) {
        engine::FileAnalyticsClient client(path);
        client.Send({ProgressionStatus::Complete, "Strength " + std::to_string(run + 5), "", 0.5});
    }
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["progression01"], "Strength 6");
}

TEST(AnalyticsFile, ALineTornByAKillIsMovedPastAndSkipped) {
    TempDir dir;
    const std::string path = dir.File(engine::kAnalyticsFileName);
    // The second line stops mid-word and has no newline. If the next event were written straight
    // after it, the two would form one unreadable line and Level 3 would be lost too.
    WriteText(path, "{\"event\":\"progression\",\"progression01\":\"Level 2\"}\n{\"event\":\"progr");
    {
        engine::FileAnalyticsClient client(path);
        client.Send({ProgressionStatus::Start, "Level 3", "", 1.0});
        client.Flush();
    }
    const auto lines = engine::FileAnalyticsClient::ReadLines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Level 2"), std::string::npos);
    EXPECT_NE(lines[1].find("Level 3"), std::string::npos);
    // A line cut at the end (the next kill) is not read as an event.
    WriteText(path, ReadText(path) + "{\"event\":");
    EXPECT_EQ(engine::FileAnalyticsClient::ReadLines(path).size(), 2u);
}

TEST(AnalyticsFile, AFailedWriteIsLoggedOnce) {
    // A file size limit refuses every write past it, as a full disk does.
    TempDir dir;
    const std::string path = dir.File("a.jsonl");
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the size limit raises SIGXFSZ, which ends the process by default. Ignoring it
    // before the limit is lowered makes the write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    // Just the soft limit drops to 0. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    limit.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    {
        engine::FileAnalyticsClient client(path);
        engine::ScopedLogCapture log;
        // Flushing after each event makes five separate failing writes, so a count of 1 shows that
        // repeats are kept out of the log.
        for (int i = 0; i < 5; ++i) {
            client.Send({ProgressionStatus::Complete, "Distance " + std::to_string(i), "", 0.0});
            client.Flush();
        }
        EXPECT_EQ(log.Count("Analytics events cannot be stored: " + path + ": File too large"), 1);
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
}

// Only a file of the game's own: a link to another file (the save) or a device is refused, not
// appended to.
TEST(AnalyticsFile, ALinkOrADeviceInTheFilesPlaceIsNotWritten) {
    TempDir dir;
    WriteText(dir.File("save"), "precious");
    const std::string symlink = dir.File("symlink.jsonl"), hardlink = dir.File("hardlink.jsonl");
    ASSERT_EQ(::symlink(dir.File("save").c_str(), symlink.c_str()), 0);
    // A hard link looks like an ordinary file when opened; its link count of two is what gives it
    // away.
    ASSERT_EQ(::link(dir.File("save").c_str(), hardlink.c_str()), 0);
    const struct {
        std::string path, reason;
    } cases[] = {{symlink, "is a symbolic link"},
                 {hardlink, "has other names"},
                 {"/dev/full", "is not a regular file"}};
    for (const auto& c : cases) {
        // Capturing starts before the client exists, so a refusal logged while opening is caught
        // as well as one logged on writing.
        engine::ScopedLogCapture log;
        {
            engine::FileAnalyticsClient client(c.path);
            client.Send({ProgressionStatus::Complete, "Distance 1", "", 0.0});
            client.Flush();
        }
        EXPECT_TRUE(log.Contains(c.path + ": " + c.reason)) << c.path;
    }
    // Both links lead to this file, so unchanged content shows that neither was written through.
    EXPECT_EQ(ReadText(dir.File("save")), "precious");
}

// The file stops growing at its bound: the newest events are kept, whole, and the oldest go.
TEST(AnalyticsFile, TheFileIsTrimmedToItsNewestWholeEvents) {
    TempDir dir;
    const std::string path = dir.File("a.jsonl");
    {
        engine::FileAnalyticsClient client(path);
        for (int i = 0; i < 20000; ++i)
            client.Send({ProgressionStatus::Complete, "Distance " + std::to_string(i), "", 0.0});
        client.Flush();
    }
    const std::string text = ReadText(path);
    EXPECT_LE(text.size(), engine::kMaxAnalyticsBytes);
    // The lower bound catches a trim that throws away far more than it needs to.
    EXPECT_GE(text.size(), engine::kKeptAnalyticsBytes / 2);
    const auto lines = Lines(path);  // every line whole JSON
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["progression01"], "Distance 19999");
    EXPECT_NE(lines.front()["progression01"], "Distance 0");
    // A file left larger than the bound (by an older game) is trimmed at the start.
    WriteText(path, text + text + text);
    { engine::FileAnalyticsClient client(path); }
    // Opening alone must bring the file down to the kept size, with no event sent. The copies all
    // end with the same event, so the newest one is still Distance 19999.
    EXPECT_LE(ReadText(path).size(), engine::kKeptAnalyticsBytes);
    EXPECT_EQ(Lines(path).back()["progression01"], "Distance 19999");
}

TEST(AnalyticsFile, RecordingClientSeesWhatTheGameSends) {
    auto recorder = std::make_shared<engine::RecordingAnalyticsClient>();
    engine::Analytics::SetClient(recorder);
    // A newly set client counts as uninitialized until Initialize is called.
    EXPECT_FALSE(engine::Analytics::initialized());
    engine::Analytics::Initialize();
    engine::Analytics::NewProgressionEvent(ProgressionStatus::Complete, "MostSelectedBatID willow");
    EXPECT_TRUE(engine::Analytics::initialized());
    // Initialize adds nothing to the recorded events, so the progression event is the sole entry.
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->events[0].progression01, "MostSelectedBatID willow");
    engine::Analytics::SetClient(nullptr);
}

}  // namespace
