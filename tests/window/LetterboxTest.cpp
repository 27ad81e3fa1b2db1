// The 9:16 picture inside a window of any shape, and window positions in game pixels.
#include <gtest/gtest.h>

#include "engine/window/Letterbox.h"

using engine::Letterbox;
using engine::Rect;
using engine::Vector2;

TEST(Letterbox, KeepsNineBySixteenWithBarsOnTheLongSide) {
    struct Case {
        int w, h;
        Rect expected;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}},       // the default window: no bars
        {1920, 1080, {656, 0, 608, 1080}},  // landscape full screen: bars left and right
        {540, 1200, {0, 120, 540, 960}},    // too tall: bars above and below
        {541, 960, {0, 0, 540, 960}},       // one pixel too wide: the odd pixel is a bar
        {1, 1, {0, 0, 1, 1}},               // a collapsed window still has a picture
    };
    for (const Case& c : cases) {
        const Rect r = Letterbox::Fit(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

TEST(Letterbox, WindowPointsBecomeGamePixelsFromTheBottomLeft) {
    const Rect game = Letterbox::Fit(1920, 1080);  // 608 x 1080 at x = 656
    bool inside = false;
    // The window's top-left of the picture is the game's top-left: y counts up from the bottom.
    EXPECT_EQ(Letterbox::ToGame(game, 1080, {656, 0}, &inside), Vector2(0, 1080));
    EXPECT_FALSE(inside);  // the top edge itself is just past the last row
    EXPECT_EQ(Letterbox::ToGame(game, 1080, {960, 540}, &inside), Vector2(304, 540));
    EXPECT_TRUE(inside);
    Letterbox::ToGame(game, 1080, {100, 540}, &inside);
    EXPECT_FALSE(inside) << "a point on the left bar is not in the game";
}
