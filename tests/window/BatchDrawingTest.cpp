// Overlays drawn with the batch after the world: screen rectangles, clipping and blending.
#include "engine/window/DrawBatch.h"
#include "tests/window/DrawTestScene.h"

using namespace engine;
using drawtest::DrawingTest;
using drawtest::Pixel;

TEST_F(DrawingTest, OverlaysDrawOverTheWorldClippedToTheirRectangle) {
    BuildScene();
    gl::DrawBatch batch;
    std::string error;
    ASSERT_TRUE(batch.Init(error)) << error;
    renderer->AddOverlay([&](const gl::OverlayContext& ctx) {
        // One unit is one pixel with y counting up, so the rectangles below use the same
        // coordinates as At.
        batch.Begin(Matrix4x4::Orthographic(0, static_cast<float>(ctx.width), 0, static_cast<float>(ctx.height), -1, 1),
                    false, ctx.width, ctx.height);
        // The clip spans 100 to 200 on both axes and the red square 50 to 250: (150, 150) is red,
        // while (75, 75) lies in the square but is cut.
        const Rect clip(100, 100, 100, 100);
        batch.SetClip(&clip);
        batch.Rectangle(Rect(50, 50, 200, 200), Rect(0, 0, 1, 1), Color::red());
        // With the clip still set, the blue rectangle, which starts at x = 300, would be cut away
        // entirely.
        batch.SetClip(nullptr);
        batch.Rectangle(Rect(300, 100, 100, 100), Rect(0, 0, 1, 1), Color(0, 0, 1, 0.5f));
        batch.End();
    });
    Draw();
    const Pixel in = At(150, 150), cut = At(75, 75), half = At(350, 150), ground = At(350, 300);
    EXPECT_EQ(in.r, 255);
    EXPECT_EQ(in.g, 0);
    EXPECT_GT(cut.g, cut.r) << "outside the clip the ground shows";
    EXPECT_NEAR(half.b, (ground.b + 255) / 2, 3) << "half see-through blue over the ground";
    EXPECT_NEAR(half.g, ground.g / 2, 3);
}
