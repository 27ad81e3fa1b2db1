// How the window draws its frames: software renderers known by name, a frame drawn through a
// smaller 3D view into a framebuffer with bars, its UI still at full size, and what a screen that
// hides everything (a loading screen) leaves undrawn.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/FramePainter.h"
#include "tests/window/DrawTestScene.h"

using namespace engine;

TEST(DrawChoice, SoftwareRenderersAreKnownByName) {
    const struct {
        const char* name;
        bool software;
    } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                 {"softpipe", true},
                 {"Google SwiftShader", true},
                 {"Apple Software Renderer", false},
                 {"Software Rasterizer", true},
                 {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                 {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
                 {"", false}};
    for (const auto& c : cases) EXPECT_EQ(IsSoftwareRenderer(c.name), c.software) << c.name;
}

namespace {

class FramePainterTest : public drawtest::DrawingTest {};

// Framebuffer pixels of a picture `w` wide, origin bottom-left.
drawtest::Pixel PixelAt(const std::vector<uint8_t>& px, int w, int h, int x, int y) {
    const size_t i = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

}  // namespace

TEST_F(FramePainterTest, AScaledViewInsideBarsKeepsTheUiSharpAndItsClipInPlace) {
    BuildScene();
    GameObject* canvasObject = world.CreateGameObject<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();  // one canvas unit per pixel
    auto element = [&](const char* name, Transform* parent, Vector2 pos, Vector2 size) {
        return drawtest::Element(world, name, parent, pos, size);
    };
    // A mask over x from cx - 50 to cx + 50, and a red square from cx - 100 to cx + 1 (an odd edge,
    // which a half-size picture could not draw sharp) that the mask cuts on the left.
    RectTransform* mask = element("Mask", canvasObject->transform(), {0, 0}, {100, 100});
    mask->gameObject()->AddComponent<RectMask2D>();
    element("Red", mask, {-49.5f, 0}, {101, 100})
        ->gameObject()
        ->AddComponent<Image>()
        ->SetColor(Color::red());

    // The screen sits 40 pixels in from the left and 20 up in a framebuffer with bars.
    constexpr int kBarX = 40, kBarY = 20, kW = drawtest::kWidth + 2 * kBarX,
                  kH = drawtest::kHeight + 2 * kBarY;
    gl::DrawChoice choice;
    choice.renderScale = 0.5f;
    gl::FramePainter painter(choice);
    std::string error;
    ASSERT_TRUE(painter.Init(error)) << error;
    painter.Fit(drawtest::kWidth, drawtest::kHeight);
    EXPECT_TRUE(painter.drawsThroughView());
    gl::RenderTarget frame;
    ASSERT_TRUE(frame.Resize(kW, kH));
    frame.Bind();
    painter.Draw(world, kW, kH, kBarX, kBarY);
    frame.ReadPixels(pixels);

    auto at = [&](int x, int y) { return PixelAt(pixels, kW, kH, x, y); };
    for (const auto& [x, y] : {std::pair{5, 5}, {kBarX - 1, kH / 2}, {kW - 5, kH - 5}, {kW / 2, kBarY - 1}}) {
        const drawtest::Pixel bar = at(x, y);
        EXPECT_EQ(bar.r + bar.g + bar.b, 0) << "the bars are black at " << x << "," << y;
    }
    const drawtest::Pixel sky = at(kW / 2, kH - kBarY - 5), ground = at(kW / 2, kBarY + 5);
    EXPECT_GT(sky.b, sky.g) << "sky at the top of the screen";
    EXPECT_GT(ground.g, ground.r + 40) << "ground at its bottom";

    const int cx = kBarX + drawtest::kWidth / 2, cy = kBarY + drawtest::kHeight / 2;
    EXPECT_EQ(at(cx - 50, cy).r, 255);
    EXPECT_LT(at(cx - 51, cy).r, 200) << "the clip follows the screen into the bars' frame";
    EXPECT_EQ(at(cx, cy).r, 255);
    EXPECT_LT(at(cx + 1, cy).r, 200) << "the UI's edge is sharp at full size";

    std::vector<uint8_t> shot;
    ASSERT_TRUE(painter.Capture(world, shot, error)) << error;
    ASSERT_EQ(shot.size(), static_cast<size_t>(drawtest::kWidth) * drawtest::kHeight * 4);
    const drawtest::Pixel shotRed =
        PixelAt(shot, drawtest::kWidth, drawtest::kHeight, drawtest::kWidth / 2, drawtest::kHeight / 2);
    EXPECT_EQ(shotRed.r, 255) << "a screenshot is the same frame without the bars";
}

TEST_F(FramePainterTest,
       AnOpaqueScreenOverEverythingHidesTheViewOnTheFirstFrameAndLeavesWhatIsUnderItUnpainted) {
    BuildScene();
    GameObject* canvasObject = world.CreateGameObject<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    // A picture painted on first use, under a plain opaque screen stretched over the whole canvas.
    auto picture = std::make_shared<Texture2D>(
        8, 8, [](std::vector<uint8_t>& rgba) { std::fill(rgba.begin(), rgba.end(), 255); });
    drawtest::Element(world, "Under", canvasObject->transform(), {0, 0}, {100, 100})
        ->gameObject()
        ->AddComponent<Image>()
        ->SetSprite(Sprite::Create(picture));
    RectTransform* coverRect = drawtest::Element(world, "Loading", canvasObject->transform(), {0, 0}, {0, 0});
    coverRect->SetAnchors({0, 0}, {1, 1});
    GameObject* cover = coverRect->gameObject();
    cover->AddComponent<Image>()->SetColor(Color(0, 0.5f, 0));

    gl::FramePainter painter{gl::DrawChoice{}};
    std::string error;
    ASSERT_TRUE(painter.Init(error)) << error;
    painter.Fit(drawtest::kWidth, drawtest::kHeight);
    gl::RenderTarget frame;
    ASSERT_TRUE(frame.Resize(drawtest::kWidth, drawtest::kHeight));
    frame.Bind();
    const auto draw = [&] {
        painter.Draw(world, drawtest::kWidth, drawtest::kHeight, 0, 0);
        frame.ReadPixels(pixels);
        return PixelAt(pixels, drawtest::kWidth, drawtest::kHeight, drawtest::kWidth / 2,
                       drawtest::kHeight / 2);
    };
    const drawtest::Pixel first = draw();
    EXPECT_EQ(painter.world().drawCalls(), 0) << "the first frame draws no 3D view under the screen";
    EXPECT_EQ(first.g, 128);
    EXPECT_EQ(first.r, 0);
    EXPECT_FALSE(picture->painted()) << "a picture under the screen is not painted";

    draw();
    EXPECT_GT(painter.world().drawCalls(), 0) << "on the next frame the view is drawn under the screen";
    EXPECT_FALSE(picture->painted());
    draw();
    EXPECT_EQ(painter.world().drawCalls(), 0) << "and not again while the screen hides it";

    cover->SetActive(false);
    const drawtest::Pixel shown = draw();
    EXPECT_TRUE(picture->painted());
    EXPECT_EQ(shown.r, 255) << "the picture shows once the screen is gone";
}

// A plain translucent rectangle over the whole screen (the result popup's dim) is folded into what
// is drawn under it when the view is drawn apart: the view and the UI under it come out as they do
// with the dim drawn over them, and what is over it is not dimmed.
TEST_F(FramePainterTest, ADimOverTheScreenFoldedIntoTheViewLooksAsDrawnOverIt) {
    BuildScene();
    GameObject* canvasObject = world.CreateGameObject<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    drawtest::Element(world, "Under", canvasObject->transform(), {-40, 0}, {40, 40})
        ->gameObject()
        ->AddComponent<Image>()
        ->SetColor(Color(1.0f, 0.5f, 0.25f, 0.5f));
    RectTransform* dimRect = drawtest::Element(world, "Dim", canvasObject->transform(), {0, 0}, {0, 0});
    dimRect->SetAnchors({0, 0}, {1, 1});
    dimRect->gameObject()->AddComponent<Image>()->SetColor(Color(0.1f, 0.2f, 0.3f, 0.6f));
    drawtest::Element(world, "Over", canvasObject->transform(), {40, 0}, {40, 40})
        ->gameObject()
        ->AddComponent<Image>()
        ->SetColor(Color(0.0f, 1.0f, 0.0f));

    // The same frame drawn straight into the picture (the dim a pass of its own) and through a view
    // of the same size, multisampled so it goes apart (the dim folded into it and into "Under").
    const auto frameOf = [&](int samples) {
        gl::DrawChoice choice;
        choice.samples = samples;
        gl::FramePainter painter(choice);
        std::string error;
        EXPECT_TRUE(painter.Init(error)) << error;
        painter.Fit(drawtest::kWidth, drawtest::kHeight);
        gl::RenderTarget frame;
        EXPECT_TRUE(frame.Resize(drawtest::kWidth, drawtest::kHeight));
        frame.Bind();
        painter.Draw(world, drawtest::kWidth, drawtest::kHeight, 0, 0);
        painter.Draw(world, drawtest::kWidth, drawtest::kHeight, 0, 0);
        EXPECT_EQ(painter.drawsThroughView(), samples > 1);
        std::vector<uint8_t> px;
        frame.ReadPixels(px);
        return px;
    };
    const std::vector<uint8_t> drawn = frameOf(0), folded = frameOf(4);
    const int cx = drawtest::kWidth / 2, cy = drawtest::kHeight / 2;
    for (const auto& [x, y, what] : {std::tuple{cx - 40, cy, "the UI under the dim"},
                                     {cx + 40, cy, "the UI over the dim"},
                                     {cx, drawtest::kHeight - 5, "the sky"},
                                     {cx, 5, "the ground"}}) {
        const drawtest::Pixel a = PixelAt(drawn, drawtest::kWidth, drawtest::kHeight, x, y);
        const drawtest::Pixel b = PixelAt(folded, drawtest::kWidth, drawtest::kHeight, x, y);
        EXPECT_NEAR(a.r, b.r, 3) << what;
        EXPECT_NEAR(a.g, b.g, 3) << what;
        EXPECT_NEAR(a.b, b.b, 3) << what;
    }
    EXPECT_EQ(PixelAt(folded, drawtest::kWidth, drawtest::kHeight, cx + 40, cy).g, 255) << "not dimmed";
}
