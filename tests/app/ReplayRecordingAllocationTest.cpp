// Recording a run asks the heap for nothing in a frame: frame lengths and inputs go into room
// reserved when the recorder is made (only a round's end copies its replay for the writer).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ReplayRecorder.h"
#include "content/GameHost.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDir.h"

namespace {

TEST(ReplayRecording, AFrameAsksTheHeapForNothing) {
    DataDirectory data;
    engine::World world;
    auto host = content::MakeGameHost();
    std::string error;
    ASSERT_TRUE(host->Boot(world, SIXER_SOURCE_CONTENT_DIR, error)) << error;
    // A window's run: every frame's length is kept, and the round's state is looked at each frame.
    app::ReplayRecorder recorder({data.path, "", 1, 0, false, ""});
    recorder.Attach(world);
    engine::InputEvent tap;
    tap.kind = engine::InputEvent::Kind::PointerDown;
    tap.position = {540.0f, 960.0f};
    long allocations = 0;
    for (int frame = 0; frame < 20000; ++frame) {
        test_support::AllocationCounter counter;
        const float dt = recorder.BeginFrame(world, 1.0f / 60.0f + static_cast<float>(frame % 7) * 1e-5f);
        EXPECT_GT(dt, 0.0f);
        if (frame % 25 == 0) recorder.OnInputApplied(tap);
        recorder.EndFrame(world, *host);
        allocations += counter.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(recorder.frames(), 20000);
    host->Shutdown(world);
}

}  // namespace
