#include "engine/platform/FileWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/support/TempDir.h"

namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Polls as a frame loop would until the watcher reports, or two seconds pass.
bool ReportsWithin(engine::FileWatcher& watcher) {
    for (const double until = Now() + 2.0; Now() < until;) {
        if (watcher.Changed(Now())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class FileWatcherTest : public ::testing::TestWithParam<engine::FileWatcher::How> {};

TEST_P(FileWatcherTest, ReportsAWriteAndARenameOverOnceEachAndNothingElse) {
    TempDir dir;
    const std::string file = dir.File("GameData.json");
    WriteText(file, "{}");
    engine::FileWatcher watcher(file, 0.05, GetParam());
    EXPECT_FALSE(watcher.Changed(Now()));

    // Another file in the same folder is not this one.
    WriteText(dir.File("other.json"), "{}");
    EXPECT_FALSE(ReportsWithin(watcher));

    // A burst of writes is one change, reported once it settles.
    WriteText(file, "{\"a\": 1}");
    WriteText(file, "{\"a\": 12}");
    EXPECT_TRUE(ReportsWithin(watcher));
    EXPECT_FALSE(ReportsWithin(watcher));

    // An editor's save: a new file renamed over the old.
    WriteText(dir.File("GameData.json.swp"), "{\"a\": 2}");
    ASSERT_EQ(std::rename(dir.File("GameData.json.swp").c_str(), file.c_str()), 0);
    EXPECT_TRUE(ReportsWithin(watcher));
}

INSTANTIATE_TEST_SUITE_P(InotifyAndPolling, FileWatcherTest,
                         ::testing::Values(engine::FileWatcher::How::Best, engine::FileWatcher::How::Poll));

}  // namespace
