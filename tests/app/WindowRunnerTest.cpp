// The window loop's choices: the renderer's defaults and the flags that override them, and the
// schedule frames keep.
#include <gtest/gtest.h>

#include <chrono>

#include "app/WindowRunner.h"

using namespace engine;

TEST(DrawChoice, TheRendererChoosesUnlessAFlagSays) {
    app::Options o;
    const gl::DrawChoice hardware = app::ChooseDrawing(o, false);
    EXPECT_EQ(hardware.samples, 4);
    EXPECT_FLOAT_EQ(hardware.ViewScale(1080, 1920), 1.0f);
    // The software view is shrunk to fit its limit: at 1080 x 1920 the scale is 540 / 1080 = 0.5,
    // while at 270 x 480 the quotient of 2 is held at 1.
    const gl::DrawChoice software = app::ChooseDrawing(o, true);
    EXPECT_EQ(software.samples, 0);
    EXPECT_FLOAT_EQ(software.ViewScale(540, 960), 1.0f);
    EXPECT_FLOAT_EQ(software.ViewScale(1080, 1920), 0.5f) << "the view is kept to 540 x 960 pixels";
    EXPECT_FLOAT_EQ(software.ViewScale(270, 480), 1.0f) << "a small screen is never scaled up";

    o.msaa = 2;
    o.renderScale = 0.75f;
    for (bool sw : {false, true}) {
        const gl::DrawChoice asked = app::ChooseDrawing(o, sw);
        EXPECT_EQ(asked.samples, 2);
        EXPECT_FLOAT_EQ(asked.ViewScale(1080, 1920), 0.75f) << "the flag's scale holds on any renderer";
    }
    // Zero is a real choice and not the unset state: untouched options gave 4 samples on hardware
    // above, so the two must stay distinguishable.
    o.msaa = 0;
    EXPECT_EQ(app::ChooseDrawing(o, false).samples, 0) << "--msaa 0 turns multisampling off on hardware";
}

TEST(FramePacing, FramesKeepTheirScheduleAndALateOneNeverWaits) {
    using namespace std::chrono;
    using T = steady_clock::time_point;
    // The moment the current frame was due; the times in the table count from here.
    const T t0{};
    const auto budget = duration_cast<steady_clock::duration>(microseconds(16667));
    const struct {
        const char* what;
        microseconds startedAfterSchedule;
        microseconds nextAfterSchedule;
    } cases[] = {
        {"on time: the next one budget later", microseconds(0), microseconds(16667)},
        {"an oversleep is made up next frame", microseconds(2000), microseconds(16667)},
        {"late by less than a frame: still on the schedule", microseconds(10000), microseconds(16667)},
        {"more than a frame behind: a new schedule from now", microseconds(40000), microseconds(56667)},
    };
    for (const auto& c : cases) {
        // While the delay is under one budget, the next start is the due time plus a budget: 10000
        // us late still gives 16667, which leaves 6667 us. At 40000 us late that moment has
        // passed, so the budget counts from the actual start: 40000 + 16667 = 56667.
        const T next = app::NextFrameStart(t0, t0 + c.startedAfterSchedule, budget);
        EXPECT_EQ(duration_cast<microseconds>(next - t0).count(), c.nextAfterSchedule.count()) << c.what;
    }
}
