// The UI's draw list goes to the driver in as few calls as the textures and clips allow, and what
// cannot show (off the screen, or outside its clip) is not drawn.
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/UiRenderer.h"
#include "tests/window/DrawTestScene.h"

using namespace engine;
using drawtest::DrawingTest;

TEST_F(DrawingTest, TheUiIsDrawnInRunsOfOneTextureAndClipAndSkipsWhatCannotShow) {
    BuildScene();
    GameObject* canvasObject = world.CreateGameObject<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();  // one canvas unit per pixel
    auto image = [&](const char* name, Transform* parent, Vector2 pos, const Color& colour) {
        GameObject* go = world.CreateGameObject<RectTransform>(name, parent);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetSizeDelta({40, 40});
        rt->SetAnchoredPosition(pos);
        go->AddComponent<Image>()->SetColor(colour);
        return rt;
    };
    // Ten plain images one after another: one texture (white), no clip.
    const Color colours[] = {Color::red(), Color(0, 0, 1)};
    for (int i = 0; i < 10; ++i)
        image("Tile", canvasObject->transform(), {-225.0f + 50.0f * static_cast<float>(i), 0}, colours[i % 2]);
    image("FarAway", canvasObject->transform(), {2000, 0}, Color::red());
    gl::UiRenderer ui;
    std::string error;
    ASSERT_TRUE(ui.Init(error)) << error;
    renderer->AddOverlay([&](const gl::OverlayContext& ctx) { ui.Draw(ctx); });
    Draw();
    EXPECT_EQ(ui.drawCalls(), 1) << "ten tiles in one call; the one off the screen in none";
    const int cx = drawtest::kWidth / 2, cy = drawtest::kHeight / 2;
    EXPECT_EQ(At(cx - 225, cy).r, 255) << "the first tile is red";
    EXPECT_EQ(At(cx - 175, cy).b, 255) << "the second tile is blue";
    EXPECT_LT(At(cx - 175, cy).r, 10);

    // A clipped tile needs its own call; one wholly outside its mask needs none.
    RectTransform* mask = image("Mask", canvasObject->transform(), {0, 200}, Color(1, 1, 1, 0));
    mask->gameObject()->AddComponent<RectMask2D>();
    image("Inside", mask, {0, 0}, Color::red());
    image("Outside", mask, {300, 0}, Color::red());
    Draw();
    EXPECT_EQ(ui.drawCalls(), 2);
    EXPECT_EQ(At(cx, cy + 200).r, 255);
    EXPECT_LT(At(cx + 300, cy + 200).r, 200) << "the tile outside its mask is not drawn";
}
