/*
 * Builds small UI scenes on the fixture's 1080 x 1920 canvas, turns them into a flat draw list and
 * checks the commands, vertices and clip data that come out. A test adds elements first and then
 * calls BuildUIDrawList, since the list shows the world as it stood at that call. A command names
 * a range of the shared index array, and those indices pick vertices from the shared vertex array,
 * so checks on colour or position go through both. Positions are in screen pixels with y up, which
 * puts a centred element at (540, 960). Two tests also send a raycast or a tap, to hold drawing
 * and input to the same rules.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GUI.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "tests/ui/UIFixture.h"

namespace engine::test {
namespace {

// Gives the first command whose source is `c`, or null if it drew nothing. The pointer leads into
// `list.commands`, so it must not outlive the list. A component that draws with several textures
// can own several commands, which is why the text test loops over them itself.
const UIDrawCommand* CommandOf(const UIDrawList& list, const Component* c) {
    for (const UIDrawCommand& cmd : list.commands)
        if (cmd.source == c) return &cmd;
    return nullptr;
}

// Sums the triangles of one command and ignores its clip rectangle. Overlapping triangles count
// twice, so the result equals the visible shape only where they don't overlap.
float Area(const UIDrawList& list, const UIDrawCommand& cmd) {
    float area = 0.0f;
    for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; i += 3) {
        const Vector3& a = list.vertices[list.indices[i]].position;
        const Vector3& b = list.vertices[list.indices[i + 1]].position;
        const Vector3& c = list.vertices[list.indices[i + 2]].position;
        // Half the cross product of two edges; fabs makes the winding irrelevant. A full 400 x 200
        // quad gives 40000 + 40000 = 80000.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Hierarchy order is painter's order; a group's alpha multiplies the colour of everything under it.
TEST(DrawListTest, HierarchyOrderAndGroupAlpha) {
    UIFixture ui;
    Image* back = ui.Element("Back", {}, {500, 500})->gameObject()->AddComponent<Image>();
    RectTransform* popup = ui.Element("Popup", {}, {400, 400});
    popup->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* panel = popup->gameObject()->AddComponent<Image>();
    panel->SetColor(Color(1, 0, 0, 0.8f));
    Image* inner = ui.Element("Inner", {}, {100, 100}, popup)->gameObject()->AddComponent<Image>();
    Image* hidden = ui.Element("Hidden", {}, {100, 100}, popup)->gameObject()->AddComponent<Image>();
    // A disabled image must leave no command, hence three commands for four images.
    hidden->SetEnabled(false);

    UIDrawList list;
    BuildUIDrawList(ui.world, list);
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].source, back);
    EXPECT_EQ(list.commands[1].source, panel);
    EXPECT_EQ(list.commands[2].source, inner);
    // 0.8 of the panel's own alpha times 0.5 from the group. The inner image has no colour set, so
    // the group's 0.5 is all that shows there.
    EXPECT_FLOAT_EQ(list.vertices[list.indices[list.commands[1].firstIndex]].color.a, 0.4f);
    EXPECT_FLOAT_EQ(list.vertices[list.indices[list.commands[2].firstIndex]].color.a, 0.5f);
    EXPECT_EQ(list.commands[0].texture, Texture2D::whiteTexture().get());
    EXPECT_NEAR(Area(list, list.commands[0]), 500.0f * 500.0f, 1.0f);
}

// What a walk looks for is stored when the component is attached: a subclass of Image (as game
// code makes) is drawn and catches taps, and a component that is none of the UI's is passed over.
TEST(DrawListTest, SubclassesOfTheUIsComponentsAreDrawnAndHit) {
    class Badge : public Image {};
    class Plain : public Component {};
    UIFixture ui;
    RectTransform* rt = ui.Element("Badge", {}, {200, 200});
    rt->gameObject()->AddComponent<Plain>();
    Badge* badge = rt->gameObject()->AddComponent<Badge>();
    ui.Frame();

    UIDrawList list;
    BuildUIDrawList(ui.world, list);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].source, badge);
    EXPECT_EQ(ui.world.GetService<UISystem>().Raycast(Vector2(540, 960)), rt->gameObject());
}

// A 400 x 200 bar: horizontal and vertical fills cut the rectangle; a radial fill from the bottom,
// clockwise, sweeps over the left half first (45 degrees cover a 100 x 100 triangle of the bottom edge).
TEST(DrawListTest, FilledImagesShowTheirShare) {
    UIFixture ui;
    // `amount` is the filled fraction and `area` the expected square pixels out of 80000: 0.3
    // gives 24000, and three quarters of a turn cover three quadrants of 20000 each.
    struct Case {
        Image::FillMethod method;
        float amount;
        float area;
    };
    for (const Case& c : {Case{Image::FillMethod::Horizontal, 0.3f, 24000.0f},
                          Case{Image::FillMethod::Vertical, 0.6f, 48000.0f},
                          Case{Image::FillMethod::Radial360, 0.5f, 40000.0f},
                          Case{Image::FillMethod::Radial360, 0.125f, 5000.0f},
                          Case{Image::FillMethod::Radial360, 0.75f, 60000.0f},
                          Case{Image::FillMethod::Radial360, 0.0f, 0.0f}}) {
        Image* bar = ui.Element("Bar", {}, {400, 200})->gameObject()->AddComponent<Image>();
        bar->SetType(Image::Type::Filled);
        bar->SetFillMethod(c.method);
        bar->SetFillAmount(c.amount);
        UIDrawList list;
        BuildUIDrawList(ui.world, list);
        const UIDrawCommand* cmd = CommandOf(list, bar);
        // An empty fill may come without a command, so a missing one counts as zero area.
        const float area = cmd ? Area(list, *cmd) : 0.0f;
        EXPECT_NEAR(area, c.area, 1.0f) << "method " << static_cast<int>(c.method) << " amount " << c.amount;
        if (c.method == Image::FillMethod::Radial360 && c.amount == 0.125f) {
            // Clockwise from the bottom: the covered part lies left of the centre.
            for (uint32_t i = cmd->firstIndex; i < cmd->firstIndex + cmd->indexCount; ++i)
                EXPECT_LE(list.vertices[list.indices[i]].position.x, 540.0f + 1e-3f);
        }
        // Takes the bar out before the next case, without running a frame, so that the next list
        // is built from one bar.
        ui.world.Destroy(bar->gameObject());
        ui.world.FlushDestroyed();
    }
}

TEST(DrawListTest, TextGlyphsAndInlineSpriteAreDrawn) {
    UIFixture ui;
    auto sheet = std::make_shared<SpriteSheet>();
    // A texture of its own lets the loop below tell the icon's quads from the glyphs'.
    auto coinTexture = std::make_shared<Texture2D>(16, 16, Color::yellow());
    sheet->sprites.push_back(Sprite::Create(coinTexture));
    Text* label = ui.Element("Amount", {}, {600, 100})->gameObject()->AddComponent<Text>();
    label->SetSpriteSheet(sheet);
    label->SetText("<sprite=0> 125");
    UIDrawList list;
    BuildUIDrawList(ui.world, list);
    int glyphQuads = 0, icons = 0;
    // A quad is two triangles, so six indices. Summing over the label's commands keeps the counts
    // independent of how its quads are split among them.
    for (const UIDrawCommand& cmd : list.commands) {
        if (cmd.source != label) continue;
        if (cmd.texture == coinTexture.get())
            icons += static_cast<int>(cmd.indexCount / 6);
        else
            glyphQuads += static_cast<int>(cmd.indexCount / 6);
    }
    EXPECT_EQ(icons, 1);
    // The three digits; the space adds no quad.
    EXPECT_EQ(glyphQuads, 3);
}

TEST(DrawListTest, MaskClipsDrawingAndTaps) {
    UIFixture ui;
    RectTransform* view = ui.Element("Viewport", {}, {200, 200});
    view->gameObject()->AddComponent<RectMask2D>();
    int clicks = 0;
    // The view spans y 860 to 1060 and the cell 1210 to 1310, so they don't overlap at all.
    Button* cell = ui.MakeButton("Cell", {0, 300}, {100, 100}, clicks, view);  // outside the view
    UIDrawList list;
    BuildUIDrawList(ui.world, list);
    const UIDrawCommand* cmd = CommandOf(list, cell->GetComponent<Image>());
    // The cell keeps its command even though it lies wholly outside the mask; the clip rectangle
    // carried by the command is what hides it.
    ASSERT_NE(cmd, nullptr);
    EXPECT_TRUE(cmd->clip);
    EXPECT_FLOAT_EQ(cmd->clipRect.yMax(), 960.0f + 100.0f);
    ui.Tap(GetRectTransform(cell)->screenCenter());
    EXPECT_EQ(clicks, 0);
}

class FpsLabel : public GUIBehaviour {
  public:
    void OnGUI() override {
        GUIStyle style;
        style.fontSize = 30;
        // GUI rectangles are measured from the top-left corner with y down, so this one covers x
        // 880 to 1080 and, in the draw list's y-up pixels, y 1870 to 1920.
        GUI::Label(Rect(1080 - 200, 0, 200, 50), "60", style);
    }
};

TEST(DrawListTest, ImmediateLabelsDrawLastAtTheTopOfTheScreen) {
    UIFixture ui;
    ui.Element("Back", {}, {500, 500})->gameObject()->AddComponent<Image>();
    ui.world.CreateGameObject("Fps")->AddComponent<FpsLabel>();
    UIDrawList list;
    BuildUIDrawList(ui.world, list);
    ASSERT_EQ(list.commands.size(), 2u);
    const UIDrawCommand& label = list.commands.back();
    // An immediate label belongs to no component, so its command has no source to be looked up by.
    EXPECT_EQ(label.source, nullptr);
    EXPECT_EQ(label.indexCount, 12u);  // two glyphs
    for (uint32_t i = label.firstIndex; i < label.firstIndex + label.indexCount; ++i) {
        const Vector3& p = list.vertices[list.indices[i]].position;
        EXPECT_GE(p.x, 880.0f);
        EXPECT_GT(p.y, 1920.0f - 50.0f);
    }
    // Labels live for one pass only.
    ui.world.GetService<UISystem>().RunGUIPass();
    // Building the list already took in the label once; if a pass added to the labels of the one
    // before, there would be two here.
    EXPECT_EQ(ui.world.GetService<UISystem>().guiLabels().size(), 1u);
}

}  // namespace
}  // namespace engine::test
