#include "engine/persist/SaveWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace {

using Mode = engine::SaveWriter::Mode;

TEST(SaveWriter, QuickChangesCoalesceAndTheNewestWins) {
    TempDir dir;
    const std::string path = dir.File("record");
    engine::SaveWriter writer(Mode::Thread);
    for (int i = 0; i <= 2000; ++i) writer.Write(path, "change " + std::to_string(i), "failed: ");
    writer.Drain();
    EXPECT_EQ(ReadText(path), "change 2000");
    // Each write flushes to the disk; 2001 of them one after the other would take seconds.
    EXPECT_LT(writer.writesDone(), 2001u);
    EXPECT_GE(writer.writesDone(), 1u);
}

TEST(SaveWriter, AFailureIsLoggedOnceUntilAWriteSucceeds) {
    for (Mode mode : {Mode::Thread, Mode::Inline}) {
        SCOPED_TRACE(mode == Mode::Thread ? "thread" : "inline");
        TempDir dir;
        const std::string path = dir.File("sub/record");
        engine::SaveWriter writer(mode);
        engine::ScopedLogCapture log;
        writer.Write(path, "a", "SaveGame Exception ");
        if (mode == Mode::Inline) {
            // Inline, the failure is known and logged before Write returns.
            EXPECT_EQ(log.Count("SaveGame Exception "), 1);
            EXPECT_TRUE(writer.failing(path));
        }
        writer.Write(path, "b", "SaveGame Exception ");
        writer.Drain();
        writer.Write(path, "c", "SaveGame Exception ");
        writer.Drain();
        ASSERT_EQ(log.sink().lines.size(), 1u);
        EXPECT_EQ(log.sink().lines[0].level, engine::LogLevel::Error);
        EXPECT_NE(log.sink().lines[0].text.find("SaveGame Exception " + path), std::string::npos)
            << log.sink().lines[0].text;

        // The folder comes back: the next change writes the newest bytes.
        std::filesystem::create_directories(dir.File("sub"));
        writer.Write(path, "d", "SaveGame Exception ");
        writer.Drain();
        EXPECT_EQ(ReadText(path), "d");
        EXPECT_FALSE(writer.failing(path));

        // A new run of failures is logged again, once.
        std::filesystem::remove_all(dir.File("sub"));
        writer.Write(path, "e", "SaveGame Exception ");
        writer.Write(path, "f", "SaveGame Exception ");
        writer.Drain();
        EXPECT_EQ(log.Count("SaveGame Exception "), 2);
    }
}

// A buffer handed back is never one still to be written: scribbling over each one at once must
// not reach the file, in either mode, however the writes and the changes interleave.
TEST(SaveWriter, ExchangeHandsBackOnlyBuffersDoneWith) {
    for (Mode mode : {Mode::Thread, Mode::Inline}) {
        SCOPED_TRACE(mode == Mode::Thread ? "thread" : "inline");
        TempDir dir;
        const std::string path = dir.File("record");
        engine::SaveWriter writer(mode);
        std::string bytes;
        for (int i = 0; i <= 300; ++i) {
            bytes.assign("change ").append(std::to_string(i));
            writer.Exchange(path, bytes, "failed: ");
            EXPECT_TRUE(bytes.empty());
            bytes.assign(64, '#');
        }
        writer.Drain();
        EXPECT_EQ(ReadText(path), "change 300");
    }
}

TEST(SaveWriter, InlineWritesBeforeReturning) {
    TempDir dir;
    engine::SaveWriter writer(Mode::Inline);
    writer.Write(dir.File("a"), "one", "failed: ");
    EXPECT_EQ(ReadText(dir.File("a")), "one");
    EXPECT_EQ(writer.writesDone(), 1u);
}

}  // namespace
