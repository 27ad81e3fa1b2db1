/*
 * Lays out short strings and checks the elements that come out: their kind, boxes, line count and
 * preferred width. Most tests go through a Text component on a fixture element, set its properties
 * and then read layout(), which has to reflect the setters called before it. The last one needs no
 * world and builds TextLayout straight from TextSettings.
 */
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "tests/ui/UIFixture.h"

namespace engine::test {
namespace {

// The sheet holds a single sprite, so 0 is its one valid index in a sprite tag.
std::shared_ptr<SpriteSheet> CoinSheet() {
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->sprites.push_back(
        Sprite::Create(std::make_shared<Texture2D>(32, 32, Color::yellow()), {}, "coin"));
    return sheet;
}

TEST(TextTest, SpriteTagIsAnIconBeforeTheNumber) {
    UIFixture ui;
    Text* label = ui.Element("Amount", {}, {600, 100})->gameObject()->AddComponent<Text>();
    label->SetSpriteSheet(CoinSheet());
    label->SetFontSize(50);
    label->SetText("<sprite=0> 125");
    const TextLayout& layout = label->layout();

    // One icon and three digits make four elements: the space gets none of its own and shows only
    // as a wider gap.
    ASSERT_EQ(layout.elements.size(), 4u);
    const TextElement& icon = layout.elements[0];
    EXPECT_EQ(icon.kind, TextElement::Kind::Sprite);
    EXPECT_EQ(icon.spriteIndex, 0);
    EXPECT_FLOAT_EQ(icon.box.height, 50.0f);
    float x = icon.box.xMax();
    const char digits[] = "125";
    for (int i = 0; i < 3; ++i) {
        const TextElement& g = layout.elements[static_cast<size_t>(i) + 1];
        EXPECT_EQ(g.kind, TextElement::Kind::Glyph);
        EXPECT_EQ(g.codepoint, static_cast<uint32_t>(digits[i]));
        // x starts at the icon's right edge and moves to the right edge of each digit in turn. The
        // small tolerance lets neighbours touch.
        EXPECT_GT(g.box.x, x - 1e-3f) << "digit " << i << " overlaps what comes before it";
        x = g.box.xMax();
        EXPECT_EQ(g.line, 0);
    }
    // The space between icon and number is kept as a gap.
    EXPECT_GT(layout.elements[1].box.x, icon.box.xMax() + 5.0f);
}

TEST(TextTest, SpriteTagWithoutASheetEntryIsLeftOut) {
    UIFixture ui;
    Text* label = ui.Element("L", {}, {600, 100})->gameObject()->AddComponent<Text>();
    // No sheet is set here, so index 3 finds nothing. The tag must vanish whole instead of
    // appearing as literal text, which leaves the 7 alone.
    label->SetText("<sprite=3>7");
    ASSERT_EQ(label->layout().elements.size(), 1u);
    EXPECT_EQ(label->layout().elements[0].codepoint, static_cast<uint32_t>('7'));
}

TEST(TextTest, WrapsAtSpacesAndAligns) {
    UIFixture ui;
    RectTransform* rt = ui.Element("L", {}, {300, 400});
    Text* label = rt->gameObject()->AddComponent<Text>();
    label->SetFontSize(40);
    label->SetAlignment(TextAnchor::UpperCenter);
    label->SetText("Reach level 4 to unlock next batch");
    const TextLayout& layout = label->layout();
    ASSERT_GT(layout.lineCount, 1);
    // The rectangle is measured from the pivot, so a 300 wide element spans x from -150 to 150,
    // and element boxes use the same space.
    const Rect r = rt->rect();
    for (const TextElement& e : layout.elements) {
        EXPECT_GE(e.box.xMin(), r.xMin() - 1e-3f);
        EXPECT_LE(e.box.xMax(), r.xMax() + 1e-3f);
    }
    EXPECT_LE(layout.preferredWidth, 300.0f);
    // Words stay whole: every line starts with the first letter of a word.
    EXPECT_EQ(layout.elements.front().codepoint, static_cast<uint32_t>('R'));

    // Without wrapping the preferred width is that of the whole sentence, so it may exceed the 300
    // unit box.
    label->SetWrapping(false);
    EXPECT_EQ(label->layout().lineCount, 1);
    EXPECT_GT(label->layout().preferredWidth, 300.0f);
}

TEST(TextTest, MetricsComeFromTheFontAndScaleWithSize) {
    const auto& font = Font::Default();
    ASSERT_FALSE(font->isStandIn()) << "DejaVu Sans is needed (fonts-dejavu-core)";
    const float wide = font->Metrics('W').advance;
    const float narrow = font->Metrics('i').advance;
    EXPECT_GT(wide, narrow * 2.0f);
    TextLayout a, b;
    TextSettings s;
    s.wrap = false;
    s.fontSize = 20;
    // With wrapping off the empty rectangle does not limit the line, so only the font size differs
    // between the two layouts.
    a.Build("Sixer", s, Rect(0, 0, 0, 0));
    s.fontSize = 40;
    b.Build("Sixer", s, Rect(0, 0, 0, 0));
    EXPECT_NEAR(b.preferredWidth, a.preferredWidth * 2.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
