// A fork's child (a simulated player is one) stores through writers of its own: the parent's
// writer threads did not come along, and waiting on them would never end.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/analytics/Analytics.h"
#include "engine/analytics/FileAnalyticsClient.h"
#include "engine/persist/SaveWriter.h"
#include "engine/platform/Application.h"
#include "tests/support/TempDir.h"

namespace {

using engine::ProgressionStatus;

TEST(ForkedWriters, AChildStoresThroughItsOwnSaveWriterAndAnalytics) {
    TempDir parent, child;
    engine::Application::SetPersistentDataPath(parent.path);
    engine::Analytics::SetClient(nullptr);
    // The parent's writer threads are running before the fork.
    engine::SaveWriter::Shared().Write(parent.File("a"), "parent", "failed: ");
    engine::Analytics::NewProgressionEvent(ProgressionStatus::Start, "Level 1");
    engine::SaveWriter::Shared().Drain();
    engine::Analytics::Flush();

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        alarm(30);  // a child stuck on the parent's writers is ended, and the test fails
        engine::Application::SetPersistentDataPath(child.path);
        engine::SaveWriter::Shared().Write(child.File("b"), "child", "failed: ");
        engine::Analytics::NewProgressionEvent(ProgressionStatus::Start, "Level 2");
        engine::SaveWriter::Shared().Drain();
        engine::Analytics::Flush();
        const bool stored =
            ReadText(child.File("b")) == "child" &&
            engine::FileAnalyticsClient::ReadLines(child.File(engine::kAnalyticsFileName)).size() == 1;
        _exit(stored ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_FALSE(WIFSIGNALED(status)) << "the child was ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's files were not stored";

    // The parent's writers carry on.
    engine::SaveWriter::Shared().Write(parent.File("c"), "after", "failed: ");
    engine::SaveWriter::Shared().Drain();
    EXPECT_EQ(ReadText(parent.File("c")), "after");
    EXPECT_EQ(engine::FileAnalyticsClient::ReadLines(parent.File(engine::kAnalyticsFileName)).size(), 1u);
}

}  // namespace
