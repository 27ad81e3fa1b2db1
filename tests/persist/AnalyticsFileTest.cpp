/*
 * Checks that analytics events reach a file as one JSON object per line and survive restarts, torn
 * lines and a full disk. Events go through the static Analytics calls to the current client; some
 * tests drive the file client directly instead. The client and the data path are shared by the
 * whole process, so a test that sets them puts them back at its end. The path has to be set before
 * Initialize, and events are flushed or their client destroyed before the file is read.
 */
#include <gtest/gtest.h>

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

// Parses strictly: a line that is not valid JSON throws and fails the test. The test with a torn
// line therefore reads through ReadLines instead.
std::vector<nlohmann::json> Lines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::istringstream in(ReadText(path));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(AnalyticsFile, EventsLandInOrderOneObjectPerLineWithGameTime) {
    TempDir dir;
    engine::Application::SetPersistentDataPath(dir.path);
    engine::Analytics::SetClient(nullptr);
    {
        engine::World world;
        // 50 ticks of 0.02 s make the 1.0 s expected on the first event.
        for (int i = 0; i < 50; ++i) world.Tick(0.02f);  // one second of game time
        engine::Analytics::Initialize();
        engine::Analytics::Initialize();  // once only
        // At half speed the next tick of 0.02 s adds 0.01 s, so the later events carry 1.01. Real
        // time would give 1.02.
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
    // One initialize, one start, 100 distances and the final level: 103. A second initialize line
    // would make it 104.
    ASSERT_EQ(lines.size(), 103u);
    EXPECT_EQ(lines[0]["event"], "initialize");
    EXPECT_NEAR(lines[0]["time"].get<double>(), 1.0, 1e-6);
    EXPECT_EQ(lines[1]["event"], "progression");
    EXPECT_EQ(lines[1]["status"], "start");
    EXPECT_EQ(lines[1]["progression01"], "Level 4");
    // An empty second part is left out of the object instead of being written as an empty string.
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
    for (int run = 0; run < 2; ++run) {
        engine::FileAnalyticsClient client(path);
        // There is no Flush here, so the event must be in the file by the time the client is
        // destroyed at the end of the turn.
        client.Send({ProgressionStatus::Complete, "Strength " + std::to_string(run + 5), "", 0.5});
    }
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["progression01"], "Strength 6");
}

TEST(AnalyticsFile, ALineTornByAKillIsMovedPastAndSkipped) {
    TempDir dir;
    const std::string path = dir.File(engine::kAnalyticsFileName);
    // The second line has no newline, as if the process died while writing. The next client must
    // start a line of its own, or its first event would be glued to the torn piece and lost with
    // it.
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
    // /dev/full takes the file open and refuses every write, as a full disk does.
    engine::FileAnalyticsClient client("/dev/full");
    engine::ScopedLogCapture log;
    for (int i = 0; i < 5; ++i) {
        client.Send({ProgressionStatus::Complete, "Distance " + std::to_string(i), "", 0.0});
        // Flushing on every turn forces five separate attempts, so the single message counted
        // below is not just the result of one combined write.
        client.Flush();
    }
    EXPECT_EQ(log.Count("Analytics events cannot be stored: /dev/full: No space left on device"), 1);
}

TEST(AnalyticsFile, RecordingClientSeesWhatTheGameSends) {
    auto recorder = std::make_shared<engine::RecordingAnalyticsClient>();
    engine::Analytics::SetClient(recorder);
    EXPECT_FALSE(engine::Analytics::initialized());
    engine::Analytics::Initialize();
    engine::Analytics::NewProgressionEvent(ProgressionStatus::Complete, "MostSelectedBatID willow");
    EXPECT_TRUE(engine::Analytics::initialized());
    // Initialize changes the state but is not recorded as a progression event, so the list holds
    // one entry.
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->events[0].progression01, "MostSelectedBatID willow");
    engine::Analytics::SetClient(nullptr);
}

}  // namespace
