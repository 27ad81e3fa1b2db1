/*
 * Checks how queued input is spread over frames. Events are queued first and then stepped through
 * with BeginFrame; a press and its release queued together come out in successive frames, so code
 * that polls once a frame sees both.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

TEST(Input, AQuickClickStillShowsDownThenUp) {
    InputState in;
    in.QueuePointerDown({10, 20});
    in.QueuePointerUp({10, 20});
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    in.BeginFrame();
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    // The third frame clears the touch: Ended was shown for one frame.
    in.BeginFrame();
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, KeysAreDownForOneFrame) {
    InputState in;
    in.QueueKeyDown("space");
    in.QueueKeyUp("space");
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown("space"));
    EXPECT_FALSE(in.GetKeyDown("f"));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown("space"));
    EXPECT_TRUE(in.GetKeyUp("space"));
    EXPECT_FALSE(in.GetKey("space"));
}
