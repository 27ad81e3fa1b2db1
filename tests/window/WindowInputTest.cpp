// Platform events through the window into the game's input: positions without the bars, the mouse
// as finger 0, touches with their own ids, keys by name, Escape asking to quit.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/window/Window.h"

using namespace engine;

namespace {

class WindowInput : public ::testing::Test {
  protected:
    void SetUp() override {
        WindowSettings s;
        s.hidden = true;
        s.vsync = false;
        std::string error;
        if (!window.Open(s, error)) GTEST_SKIP() << "no window: " << error;
        // Landscape, so the picture has bars left and right.
        window.SetSize(960, 540);
        if (window.drawableWidth() != 960) GTEST_SKIP() << "the window system kept the size";
    }
    // Pumps the window's events into the input and starts a frame.
    bool Pump() {
        const bool keepRunning = window.PollEvents(input);
        input.BeginFrame();
        return keepRunning;
    }
    Window window;
    InputState input;
};

}  // namespace

TEST_F(WindowInput, MouseIsThePrimaryPointerAndFingerZeroInGamePixels) {
    const Rect game = window.gameRect();  // 304 x 540 in the middle
    EXPECT_EQ(game.width, 304);
    window.SimulateMouseButton({game.x + 100, 540 - 40}, true);
    ASSERT_TRUE(Pump());
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), Vector2(100, 40));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);

    window.SimulateMouseMove({game.x + 110, 540 - 50});
    Pump();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    window.SimulateMouseButton({game.x + 110, 540 - 50}, false);
    Pump();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Pump();
    EXPECT_EQ(input.touchCount(), 0);

    // A press on a bar is not a press in the game.
    window.SimulateMouseButton({20, 270}, true);
    Pump();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
}

TEST_F(WindowInput, RealTouchesKeepTheirOwnFingersAndTheFirstIsThePointer) {
    const Rect game = window.gameRect();
    window.SimulateFinger(777, {game.x + 10, 500}, TouchPhase::Began);
    window.SimulateFinger(901, {game.x + 200, 300}, TouchPhase::Began);
    Pump();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_NEAR(input.GetTouch(1).position.x, 200, 1.0f);
    EXPECT_NEAR(input.GetTouch(1).position.y, 240, 1.0f);
    window.SimulateFinger(901, {game.x + 210, 300}, TouchPhase::Ended);
    Pump();
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButton(0)) << "the first finger still holds the pointer";
}

TEST_F(WindowInput, KeysByLowerCaseNameAndEscapeQuits) {
    window.SimulateKey("Space", true);
    ASSERT_TRUE(Pump());
    EXPECT_TRUE(input.GetKeyDown("space"));
    window.SimulateKey("Space", false);
    window.SimulateKey("F", true);
    Pump();
    EXPECT_TRUE(input.GetKeyDown("f"));
    window.SimulateKey("Escape", true);
    EXPECT_FALSE(Pump());
}
