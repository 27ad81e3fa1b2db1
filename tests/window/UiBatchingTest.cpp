// The UI's draw list goes to the driver in as few calls as the textures and clips allow, and what
// cannot show (off the screen, or outside its clip) is not drawn.
#include <memory>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/UiRenderer.h"
#include "tests/window/DrawTestScene.h"

using namespace engine;
using drawtest::DrawingTest;

using drawtest::Element;

namespace {

// A hidden window's scene with a canvas of one unit per pixel, drawn by a UiRenderer.
class UiBatchingTest : public DrawingTest {
  protected:
    void StartUi() {
        BuildScene();
        canvas = world.CreateGameObject<RectTransform>("Canvas")->transform();
        canvas->gameObject()->AddComponent<Canvas>();
        std::string error;
        ASSERT_TRUE(ui.Init(error)) << error;
        renderer->AddOverlay([this](const gl::OverlayContext& ctx) { ui.Draw(ctx); });
    }
    Image* AddImage(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
        return Element(world, name, parent, pos, size)->gameObject()->AddComponent<Image>();
    }

    Transform* canvas = nullptr;
    gl::UiRenderer ui;
};

}  // namespace

TEST_F(UiBatchingTest, TheUiIsDrawnInRunsOfOneTextureAndClipAndSkipsWhatCannotShow) {
    StartUi();
    auto image = [&](const char* name, Transform* parent, Vector2 pos, const Color& colour) {
        Image* im = AddImage(name, parent, pos, {40, 40});
        im->SetColor(colour);
        return static_cast<RectTransform*>(im->gameObject()->transform());
    };
    // Ten plain images one after another: one texture (white), no clip.
    const Color colours[] = {Color::red(), Color(0, 0, 1)};
    for (int i = 0; i < 10; ++i)
        image("Tile", canvas, {-225.0f + 50.0f * static_cast<float>(i), 0}, colours[i % 2]);
    image("FarAway", canvas, {2000, 0}, Color::red());
    Draw();
    EXPECT_EQ(ui.drawCalls(), 1) << "ten tiles in one call; the one off the screen in none";
    const int cx = drawtest::kWidth / 2, cy = drawtest::kHeight / 2;
    EXPECT_EQ(At(cx - 225, cy).r, 255) << "the first tile is red";
    EXPECT_EQ(At(cx - 175, cy).b, 255) << "the second tile is blue";
    EXPECT_LT(At(cx - 175, cy).r, 10);

    // A clipped tile needs its own call; one wholly outside its mask needs none.
    RectTransform* mask = image("Mask", canvas, {0, 200}, Color(1, 1, 1, 0));
    mask->gameObject()->AddComponent<RectMask2D>();
    image("Inside", mask, {0, 0}, Color::red());
    image("Outside", mask, {300, 0}, Color::red());
    Draw();
    EXPECT_EQ(ui.drawCalls(), 2);
    EXPECT_EQ(At(cx, cy + 200).r, 255);
    EXPECT_LT(At(cx + 300, cy + 200).r, 200) << "the tile outside its mask is not drawn";
}

TEST_F(UiBatchingTest, SmallPicturesShareTheAtlasAndKeepTheirOwnColoursToTheirEdges) {
    StartUi();
    auto picture = [&](const char* name, Vector2 pos, Vector2 size, std::shared_ptr<Texture2D> texture) {
        AddImage(name, canvas, pos, size)->SetSprite(Sprite::Create(std::move(texture)));
    };
    // Three pictures of one colour each, side by side: one call, each its colour up to its rim.
    const Color colours[] = {Color::red(), Color(0, 1, 0), Color(0, 0, 1)};
    for (int i = 0; i < 3; ++i)
        picture("Tile", {-100.0f + 100.0f * static_cast<float>(i), 0}, {80, 80},
                std::make_shared<Texture2D>(6 + i, 6 + i, colours[i]));
    Draw();
    EXPECT_EQ(ui.drawCalls(), 1) << "three pictures from the atlas in one call";
    const int cx = drawtest::kWidth / 2, cy = drawtest::kHeight / 2;
    for (int i = 0; i < 3; ++i) {
        const int x = cx - 100 + 100 * i;
        for (const int dx : {-39, 0, 39})
            for (const int dy : {-39, 0, 39}) {
                const drawtest::Pixel p = At(x + dx, cy + dy);
                EXPECT_EQ(p.r, i == 0 ? 255 : 0) << i << " at " << dx << "," << dy;
                EXPECT_EQ(p.g, i == 1 ? 255 : 0) << i << " at " << dx << "," << dy;
                EXPECT_EQ(p.b, i == 2 ? 255 : 0) << i << " at " << dx << "," << dy;
            }
    }
    // A picture too big for the atlas is drawn from its own texture, in its own call.
    picture("Wide", {0, 150}, {300, 20},
            std::make_shared<Texture2D>(gl::UiAtlas::kLargest + 1, 4, Color(1, 1, 0)));
    Draw();
    EXPECT_EQ(ui.drawCalls(), 2);
    EXPECT_EQ(At(cx, cy + 150).r, 255);
    EXPECT_EQ(At(cx, cy + 150).b, 0);
}
