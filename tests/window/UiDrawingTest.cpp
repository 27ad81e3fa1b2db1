// The UI over the world in a real frame, checked in the PNG it was saved to: the image where its
// rectangle is, the label's text inside its rectangle, the world around them.
#include <unistd.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/PngFile.h"
#include "engine/window/UiRenderer.h"
#include "tests/support/TempDir.h"
#include "tests/window/DrawTestScene.h"

using namespace engine;
using drawtest::DrawingTest;

using drawtest::Element;

// Builds canvases over the test scene, draws them with a UiRenderer hooked in as an overlay, and
// judges the result by pixel colours. Each test picks colours that the sky, ground and sphere do
// not have, or compares channels, to tell which layer won at a point. Between them the tests cover
// scaled canvases and text, the immediate-mode label, masks and fading, and canvases standing in
// the world. Elements must exist and the overlay be added before Draw(), because the checks read
// the frame it leaves in the pixels.
TEST_F(DrawingTest, TheTestSceneWithItsUiSavedAsAPicture) {
    BuildScene();
    GameObject* canvasObject = world.CreateGameObject<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();  // 1080 x 1920 reference on a 540 x 960 screen
    // The scaler halves canvas units here: the badge becomes 100 x 100 pixels, centred 150 left of
    // and 300 above the middle of the screen.
    RectTransform* image = Element(world, "Badge", canvasObject->transform(), {-300, 600}, {200, 200});
    image->gameObject()->AddComponent<Image>()->SetColor(Color::red());
    RectTransform* label = Element(world, "Title", canvasObject->transform(), {0, 300}, {800, 160});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->SetText("SIXER 123");
    text->SetFontSize(100);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color(1, 0, 1));

    gl::UiRenderer ui;
    std::string error;
    ASSERT_TRUE(ui.Init(error)) << error;
    // The overlay holds a reference to the local ui, so ui has to outlive the last Draw() of the
    // test.
    renderer->AddOverlay([&](const gl::OverlayContext& ctx) { ui.Draw(ctx); });
    Draw();

    TempDir dir;
    const std::string file = dir.File("ui-scene.png");
    ASSERT_TRUE(WritePng(file, drawtest::kWidth, drawtest::kHeight, pixels, error)) << error;
    int w = 0, h = 0;
    // The file is read back into the same pixel buffer, so the checks below see the decoded
    // picture and not the frame as it was drawn.
    ASSERT_TRUE(ReadPng(file, w, h, pixels, error)) << error;
    ASSERT_EQ(w, drawtest::kWidth);
    ASSERT_EQ(h, drawtest::kHeight);

    // The world: sky on top, ground below, the sphere where the camera puts it.
    const drawtest::Pixel top = At(drawtest::kWidth / 2, drawtest::kHeight - 1);
    EXPECT_GT(top.b, top.r + 60);
    const drawtest::Pixel bottom = At(drawtest::kWidth / 2, 2);
    EXPECT_GT(bottom.g, bottom.r + 40);
    const Vector3 ball = camera->WorldToScreenPoint(sphere->transform()->position());
    const drawtest::Pixel b = At(static_cast<int>(ball.x), static_cast<int>(ball.y));
    EXPECT_GT(b.r, 140);
    // Red and blue close together mean a white or grey surface; the sky at the top fails this,
    // with blue more than 60 above red.
    EXPECT_LT(std::abs(b.r - b.b), 40);

    // The image fills its rectangle.
    const Vector2 c = image->screenCenter();
    const drawtest::Pixel red = At(static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);

    // The label's magenta text lies inside its rectangle and nowhere else.
    const auto corners = label->GetWorldCorners();  // screen pixels
    // Corners 0 and 2 lie diagonally opposite, which is enough for the box. The 800 x 160 label at
    // (0, 300) gives about x 70 to 470 and y 590 to 670.
    const Rect box = Rect::MinMax(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
    int inside = 0, outside = 0;
    for (int y = 0; y < drawtest::kHeight; ++y)
        for (int x = 0; x < drawtest::kWidth; ++x) {
            const drawtest::Pixel p = At(x, y);
            // Only clear magenta counts. Letter edges blended with the background may fail the
            // limits and are then left out of both sums, and the red badge drops out for its lack
            // of blue. The half added to x and y below tests the pixel's centre against the box.
            if (p.r < 200 || p.b < 200 || p.g > 60) continue;
            (box.Contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}) ? inside : outside)++;
        }
    EXPECT_GT(inside, 400) << "the text is drawn";
    EXPECT_EQ(outside, 0) << "and only inside its rectangle";
}

namespace {
// Draws a cyan "60" from OnGUI in a 200 x 50 rectangle at the right edge of the screen. The
// rectangle's y of 0 is the top, unlike the canvas and the pixel rows, which count from the
// bottom.
class CornerLabel : public GUIBehaviour {
  public:
    void OnGUI() override {
        GUIStyle style;
        style.fontSize = 40;
        style.normal.textColor = Color(0, 1, 1);
        GUI::Label(Rect(static_cast<float>(Screen::width()) - 200, 0, 200, 50), "60", style);
    }
};
}  // namespace

TEST_F(DrawingTest, TheImmediateModeLabelIsDrawnLastInItsTopRightRectangle) {
    BuildScene();
    GameObject* canvasObject = world.CreateGameObject<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    // A full-screen panel under the label's corner: the label must come out on top of it.
    RectTransform* panel = Element(world, "Panel", canvasObject->transform(), {0, 0}, {0, 0});
    // The panel was made with zero size; stretching is what lets it cover the canvas.
    panel->Stretch();
    panel->gameObject()->AddComponent<Image>()->SetColor(Color::black());
    world.CreateGameObject("Fps")->AddComponent<CornerLabel>();

    gl::UiRenderer ui;
    std::string error;
    ASSERT_TRUE(ui.Init(error)) << error;
    renderer->AddOverlay([&](const gl::OverlayContext& ctx) { ui.Draw(ctx); });
    Draw();
    int cyan = 0, cyanElsewhere = 0;
    for (int y = 0; y < drawtest::kHeight; ++y)
        for (int x = 0; x < drawtest::kWidth; ++x) {
            const drawtest::Pixel p = At(x, y);
            // Cyan can only come from the label, since the black panel covers the world. Were the
            // panel drawn after the label, the count would be zero.
            if (p.g < 200 || p.b < 200 || p.r > 60) continue;
            // The label's rectangle in rows counted from the bottom: on a 540 x 960 picture, x
            // from 340 and y from 910.
            const bool inCorner = x >= drawtest::kWidth - 200 && y >= drawtest::kHeight - 50;
            (inCorner ? cyan : cyanElsewhere)++;
        }
    EXPECT_GT(cyan, 50);
    EXPECT_EQ(cyanElsewhere, 0);
}

// The red content reaches 150 pixels from the centre but its mask only 50, so the points probed at
// 45 and 60 fall on either side of the mask's edge while both lie within the content.
TEST_F(DrawingTest, MasksClipTheirChildrenAndCanvasGroupsFadeThem) {
    BuildScene();
    GameObject* canvasObject = world.CreateGameObject<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();  // one canvas unit per pixel
    RectTransform* viewport = Element(world, "Viewport", canvasObject->transform(), {0, 0}, {100, 100});
    viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = Element(world, "Content", viewport, {0, 0}, {300, 300});
    content->gameObject()->AddComponent<Image>()->SetColor(Color::red());
    RectTransform* faded = Element(world, "Faded", canvasObject->transform(), {0, -300}, {100, 100});
    faded->gameObject()->AddComponent<Image>()->SetColor(Color::blue());
    // The group sits on the image's own object and still fades it. At alpha 0.5 about half of the
    // ground's green is left in the mixture.
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);

    gl::UiRenderer ui;
    std::string error;
    ASSERT_TRUE(ui.Init(error)) << error;
    renderer->AddOverlay([&](const gl::OverlayContext& ctx) { ui.Draw(ctx); });
    Draw();
    const int cx = drawtest::kWidth / 2, cy = drawtest::kHeight / 2;
    EXPECT_EQ(At(cx, cy).r, 255);
    EXPECT_EQ(At(cx + 45, cy - 45).r, 255);
    const drawtest::Pixel cut = At(cx - 60, cy);
    EXPECT_GT(cut.g, cut.r) << "the content outside the mask is cut: the ground shows";
    const drawtest::Pixel half = At(cx, cy - 300);
    EXPECT_GT(half.g, 40) << "the ground shows through the half-faded image";
    EXPECT_GT(half.b, half.r + 40);
}

// These canvases have a place in the scene, so their sizes are world units: the first sign is 2 x
// 2 units, not pixels. One sign stands in the open and must show; the other shares the sphere's
// line of sight and must lose to it by depth.
TEST_F(DrawingTest, WorldSpaceCanvasesAreDrawnWithTheCameraBehindNearerSurfaces) {
    BuildScene();
    GameObject* canvasObject = world.CreateGameObject<RectTransform>("Milestone");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::WorldSpace);
    auto* rt = static_cast<RectTransform*>(canvasObject->transform());
    rt->SetSizeDelta({2, 2});
    canvasObject->transform()->SetPosition({-2.0f, 1.5f, 0.0f});
    canvasObject->AddComponent<Image>()->SetColor(Color(1, 0, 1));
    // A second sign right behind the sphere.
    GameObject* hidden = world.CreateGameObject<RectTransform>("Hidden");
    hidden->AddComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    static_cast<RectTransform*>(hidden->transform())->SetSizeDelta({1, 1});
    hidden->transform()->SetPosition(sphere->transform()->position() + Vector3(0, 0, 2));
    hidden->AddComponent<Image>()->SetColor(Color(1, 0, 1));

    gl::UiRenderer ui;
    std::string error;
    ASSERT_TRUE(ui.Init(error)) << error;
    renderer->AddOverlay([&](const gl::OverlayContext& ctx) { ui.Draw(ctx); });
    Draw();
    const Vector3 at = camera->WorldToScreenPoint(canvasObject->transform()->position());
    const drawtest::Pixel p = At(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
    const Vector3 behind = camera->WorldToScreenPoint(sphere->transform()->position());
    const drawtest::Pixel q = At(static_cast<int>(behind.x), static_cast<int>(behind.y));
    // Green tells the two apart: the magenta sign has none, while the white sphere is high in red
    // and blue as well.
    EXPECT_GT(q.g, 120) << "the sphere hides the sign behind it";
}
