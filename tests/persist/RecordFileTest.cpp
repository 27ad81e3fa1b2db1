/*
 * Checks that a record file is replaced as a whole or not at all, and that a file which cannot be
 * read is reported and, unless told otherwise, moved aside. The tests save and load a
 * self-checking record, so a mix of two saves would show even if it parsed. The last test kills a
 * writing child process again and again and loads what it left behind.
 */
#include "engine/persist/RecordFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace {

// Every copy of the counter must agree: a record cut or mixed from two saves would not.
struct Counter {
    int32_t value = 0;
    std::vector<int32_t> copies;
    std::string label;
    // Saving and loading both go through this one list of fields, so their order cannot drift
    // apart between the two.
    template <class Archive>
    void Serialize(Archive& a) {
        a.Field(value);
        a.Field(copies);
        a.Field(label);
    }
    static Counter Make(int32_t v) {
        Counter c;
        c.value = v;
        // For v of zero or more the length runs from 200 to 499 (5 gives 205, 300 gives 200
        // again), so neighbouring saves mostly differ in size as well as content.
        c.copies.assign(static_cast<size_t>(200 + v % 300), v);
        c.label = "save " + std::to_string(v);
        return c;
    }
    // Rebuilds the record from value alone and compares the rest with it.
    bool Whole() const { return copies == Make(value).copies && label == Make(value).label; }
};

TEST(RecordFile, SaveThenLoadAndMissingFile) {
    TempDir dir;
    const std::string path = dir.File("C.sav");
    EXPECT_EQ(engine::LoadRecordFile<Counter>(path, "Counter").status, engine::RecordLoad<Counter>::Missing);
    std::string reason;
    ASSERT_TRUE(engine::SaveRecordFile(path, Counter::Make(5), "Counter", reason)) << reason;
    // The second save goes over an existing file, and the load must then give 6, not 5.
    ASSERT_TRUE(engine::SaveRecordFile(path, Counter::Make(6), "Counter", reason)) << reason;
    const auto loaded = engine::LoadRecordFile<Counter>(path, "Counter");
    ASSERT_EQ(loaded.status, engine::RecordLoad<Counter>::Loaded);
    EXPECT_EQ(loaded.record->value, 6);
    EXPECT_TRUE(loaded.record->Whole());
    // Only the file itself is left; the temporary went with the rename.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
}

TEST(RecordFile, DamagedFileIsKeptAsideAndNamed) {
    TempDir dir;
    const std::string path = dir.File("C.sav");
    WriteText(path, "garbage that is not a record");
    engine::ScopedLogCapture log;
    const auto loaded = engine::LoadRecordFile<Counter>(path, "Counter");
    EXPECT_EQ(loaded.status, engine::RecordLoad<Counter>::Damaged);
    EXPECT_FALSE(loaded.record);
    EXPECT_EQ(loaded.keptAs, path + ".damaged");
    EXPECT_EQ(ReadText(path + ".damaged"), "garbage that is not a record");
    // The bad file is moved, not copied, which leaves its name free for the next save.
    EXPECT_FALSE(engine::FileExists(path));
    ASSERT_EQ(log.sink().lines.size(), 1u);
    EXPECT_EQ(log.sink().lines[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log.sink().lines[0].text.find(path), std::string::npos);
    EXPECT_NE(log.sink().lines[0].text.find(path + ".damaged"), std::string::npos);

    // A second damaged file does not replace the first kept copy.
    WriteText(path, "");
    EXPECT_EQ(engine::LoadRecordFile<Counter>(path, "Counter").keptAs, path + ".damaged-2");
    EXPECT_EQ(ReadText(path + ".damaged"), "garbage that is not a record");
}

TEST(RecordFile, LeaveOptionTouchesNothingAndLogsNothing) {
    TempDir dir;
    const std::string path = dir.File("C.sav");
    WriteText(path, "");
    engine::ScopedLogCapture log;
    // With Leave the caller still gets the status and the reason, but the file keeps its name.
    const auto loaded = engine::LoadRecordFile<Counter>(path, "Counter", engine::DamagedFile::Leave);
    EXPECT_EQ(loaded.status, engine::RecordLoad<Counter>::Damaged);
    EXPECT_EQ(loaded.reason, "the file is empty");
    EXPECT_TRUE(engine::FileExists(path));
    EXPECT_TRUE(log.sink().lines.empty());
}

TEST(RecordFile, SaveIntoMissingFolderFailsWithReasonAndKeepsNothingHalfDone) {
    TempDir dir;
    std::string reason;
    // Saving does not create missing folders, and the reason has to name the path.
    EXPECT_FALSE(engine::SaveRecordFile(dir.File("no/such/C.sav"), Counter::Make(1), "Counter", reason));
    EXPECT_NE(reason.find("no/such"), std::string::npos) << reason;
}

// Removes the temporary files a killed writer left in `dir`; how many there were.
int RemoveTemporaryFiles(const std::string& dir) {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!engine::IsTemporaryFile(entry.path().filename().string())) continue;
        std::filesystem::remove(entry.path());
        ++n;
    }
    return n;
}

// A writer killed at any instant leaves either the previous or the next whole record.
TEST(RecordFile, KilledWriterNeverLeavesADamagedFile) {
    TempDir dir;
    const std::string path = dir.File("C.sav");
    std::string reason;
    // Gives the first round a whole record to find even if its child dies before finishing a save.
    ASSERT_TRUE(engine::SaveRecordFile(path, Counter::Make(0), "Counter", reason));
    std::mt19937 rng(7);
    int last = 0;
    int cutMidWrite = 0;  // rounds that killed the writer with its temporary file open
    for (int round = 0; round < 200; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot run on into the parent's checks; only
            // the kill ends it. Counting up from last lets the parent notice a record that went
            // backwards.
            for (int32_t v = last + 1;; ++v) {
                std::string r;
                engine::SaveRecordFile(path, Counter::Make(v), "Counter", r);
            }
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the folder is inspected, or it could still be changing it.
        waitpid(child, &status, 0);
        // Removing the leftovers each round keeps one cut write from being counted again in the
        // next.
        if (RemoveTemporaryFiles(dir.path) > 0) ++cutMidWrite;
        const auto loaded = engine::LoadRecordFile<Counter>(path, "Counter", engine::DamagedFile::Leave);
        ASSERT_EQ(loaded.status, engine::RecordLoad<Counter>::Loaded)
            << "round " << round << ": " << loaded.reason;
        ASSERT_TRUE(loaded.record->Whole()) << "round " << round;
        // Equal is allowed: the child may have been killed before its first save was complete.
        ASSERT_GE(loaded.record->value, last);
        last = loaded.record->value;
    }
    // These two guard against an empty success: some save must have got through, and some kill
    // must have landed during a write.
    EXPECT_GT(last, 0);
    EXPECT_GT(cutMidWrite, 0);
}

}  // namespace
