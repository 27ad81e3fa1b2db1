/*
 * Checks sliders and scroll views in small hierarchies built through UIFixture, changed by setters
 * or simulated pointer input, and read back from their values and rectangles. The builder
 * functions hand the tests pointers to the parts they inspect. Scrolling depends on the content's
 * height, which comes from its grid, so the scroll tests force a canvas update after building and
 * before they read positions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "tests/ui/UIFixture.h"

namespace engine::test {
namespace {

struct SliderParts {
    Slider* slider;
    RectTransform* fill;
    RectTransform* handle;
};

// Fill and handle sit in areas stretched over the 1000 x 40 root, so their anchors are fractions
// of the slider's full width.
SliderParts MakeSlider(UIFixture& ui) {
    RectTransform* root = ui.Element("Slider", {}, {1000, 40});
    root->gameObject()->AddComponent<Image>();  // the background catches taps
    RectTransform* fillArea = ui.Element("FillArea", {}, {}, root);
    fillArea->Stretch();
    RectTransform* fill = ui.Element("Fill", {}, {}, fillArea);
    fill->gameObject()->AddComponent<Image>();
    RectTransform* handleArea = ui.Element("HandleArea", {}, {}, root);
    handleArea->Stretch();
    RectTransform* handle = ui.Element("Handle", {}, {40, 0}, handleArea);
    handle->gameObject()->AddComponent<Image>();
    auto* s = root->gameObject()->AddComponent<Slider>();
    s->SetFillRect(fill);
    s->SetHandleRect(handle);
    return {s, fill, handle};
}

TEST(SliderTest, ValueIsClampedAndPlacesFillAndHandle) {
    UIFixture ui;
    SliderParts p = MakeSlider(ui);
    std::vector<float> seen;
    p.slider->onValueChanged.AddListener(&seen, [&seen](float v) { seen.push_back(v); });
    // Raised before the value is set, because 30 would otherwise be clamped to the lower initial
    // maximum. Then 30 / 120 = 0.25, and the fill covers 0.25 * 1000 = 250.
    p.slider->SetMaxValue(120);
    p.slider->SetValue(30);
    EXPECT_FLOAT_EQ(p.slider->normalizedValue(), 0.25f);
    EXPECT_FLOAT_EQ(p.fill->anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(p.fill->rect().width, 250.0f);
    EXPECT_FLOAT_EQ(p.handle->anchorMin().x, 0.25f);
    p.slider->SetValue(500);
    EXPECT_FLOAT_EQ(p.slider->value(), 120.0f);
    p.slider->SetValueWithoutNotify(10);
    // Listeners get the clamped 120 rather than 500, and the 10 set without notice does not
    // appear.
    EXPECT_EQ(seen, (std::vector<float>{30.0f, 120.0f}));
}

TEST(SliderTest, TapSetsTheValueUnlessDisplayOnly) {
    UIFixture ui;
    SliderParts p = MakeSlider(ui);
    // The slider is centred on x = 540 and its left edge is at 40, so a tap at 790 is 750 of 1000
    // along.
    ui.Tap({540 + 250, 960});  // three quarters along
    EXPECT_NEAR(p.slider->value(), 0.75f, 1e-3f);
    p.slider->SetInteractable(false);
    ui.Tap({540 - 250, 960});
    EXPECT_NEAR(p.slider->value(), 0.75f, 1e-3f);
}

struct ListParts {
    ScrollRect* scroll;
    RectTransform* content;
    // The buttons of all 20 cells count into this field, so the object must stay in place after
    // MakeList has filled it.
    int clicks = 0;
};

// A viewport of 1000 x 600 showing a grid of 20 cells in 4 columns (5 rows of 250 + spacing 30).
void MakeList(UIFixture& ui, ListParts& parts) {
    RectTransform* view = ui.Element("Scroll", {}, {1000, 600});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = ui.Element("Content", {}, {0, 0}, view);
    // Top anchors with a top pivot make the content grow downwards from the view's upper edge: an
    // anchored y of 0 shows the top, and scrolling down raises y.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({220, 250});
    grid->SetSpacing({20, 30});
    grid->SetConstraintCount(4);
    content->gameObject()->AddComponent<ContentSizeFitter>();
    for (int i = 0; i < 20; ++i)
        ui.MakeButton("Cell" + std::to_string(i), {}, {10, 10}, parts.clicks, content);
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    parts.scroll = scroll;
    parts.content = content;
    // Lays the grid out now, so that the content has its real height before a test reads or sets a
    // scroll position.
    Canvas::ForceUpdateCanvases();
}

TEST(ScrollRectTest, NormalisedPositionRunsFromTopToBottom) {
    UIFixture ui;
    ListParts list;
    MakeList(ui, list);
    EXPECT_FLOAT_EQ(list.content->rect().height, 5 * 250 + 4 * 30);
    EXPECT_NEAR(list.scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    list.scroll->SetVerticalNormalizedPosition(0.0f);
    // The scroll range is 1370 - 600 = 770, so position 0 puts y at 770 and position 0.5 puts it
    // at 385.
    EXPECT_NEAR(list.content->anchoredPosition().y, 1370.0f - 600.0f, 1e-2f);
    list.scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(list.content->anchoredPosition().y, (1370.0f - 600.0f) * 0.5f, 1e-2f);
}

// A drag moves the content, glides on after the finger lifts, is no tap on the cell it began on,
// and a disabled scroll view ignores it.
TEST(ScrollRectTest, DragScrollsWithInertiaAndCancelsTheTap) {
    UIFixture ui;
    ListParts list;
    MakeList(ui, list);
    InputState& in = ui.world.input();
    // Spreads the movement over five frames, 40 units each for a drag of 200, and releases in a
    // frame of its own.
    const auto drag = [&](float dy) {
        Vector2 p(540, 800);
        in.QueuePointerDown(p, true);
        ui.Frame();
        for (int i = 0; i < 5; ++i) {
            p.y += dy / 5.0f;
            in.QueuePointerMove(p);
            ui.Frame();
        }
        in.QueuePointerUp(p);
        ui.Frame();
    };
    drag(200);
    const float afterDrag = list.content->anchoredPosition().y;
    EXPECT_GT(afterDrag, 150.0f);
    EXPECT_GT(list.scroll->velocity().y, 0.0f);
    // No pointer is down during these 30 frames, so further movement can only come from the
    // remaining velocity.
    for (int i = 0; i < 30; ++i) ui.Frame();
    EXPECT_GT(list.content->anchoredPosition().y, afterDrag);
    EXPECT_EQ(list.clicks, 0);

    // Disabling has to stop any glide that is left as well as the new drag, since the position is
    // compared with the one read right here.
    list.scroll->SetEnabled(false);
    const float before = list.content->anchoredPosition().y;
    drag(200);
    EXPECT_FLOAT_EQ(list.content->anchoredPosition().y, before);
}

TEST(ScrollRectTest, PulledPastTheTopSpringsBack) {
    UIFixture ui;
    ListParts list;
    MakeList(ui, list);
    // A negative y moves the content's top 150 below the view's top, beyond the limit of 0; two
    // seconds of frames at 60 per second let it return.
    list.content->SetAnchoredPosition({0, -150});
    for (int i = 0; i < 120; ++i) ui.Frame();
    EXPECT_NEAR(list.content->anchoredPosition().y, 0.0f, 1.0f);
}

// The scroll view keeps its content's bounds between frames; each thing they are made of changes
// here in turn (the content's position and size, a holder between content and view, the view).
TEST(ScrollRectTest, KeptBoundsFollowTheContentTheHolderAndTheView) {
    UIFixture ui;
    RectTransform* view = ui.Element("Scroll", {}, {1000, 600});
    RectTransform* holder = ui.Element("Holder", {}, {1000, 600}, view);
    RectTransform* content = ui.Element("Content", {}, {0, 0}, holder);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({220, 250});
    grid->SetSpacing({20, 30});
    grid->SetConstraintCount(4);
    content->gameObject()->AddComponent<ContentSizeFitter>();
    int clicks = 0;
    for (int i = 0; i < 20; ++i) ui.MakeButton("Cell" + std::to_string(i), {}, {10, 10}, clicks, content);
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    // Without limits nothing pulls the content back, so positions outside 0..1, like the -34.5 /
    // 85 below, stay as they were set.
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    Canvas::ForceUpdateCanvases();
    // The view spans y -300..300; n = (view bottom - content bottom) / (content height - view height).
    const std::pair<std::function<void()>, float> steps[] = {
        {[] {}, 1.0f},  // 1370 tall, top at 300
        {[&] {
             // The content now spans -685..685, so n = (-300 + 685) / (1370 - 600) = 385 / 770.
             content->SetAnchoredPosition({0, 385});
         },
         0.5f},  // bottom at -685
        {[&] {
             holder->SetAnchoredPosition({0, 77});
         },
         0.4f},  // bottom at -608
        {[&] {
             // The holder shrinks about its own centre at y = 77: the top goes to 77 + 342.5 =
             // 419.5 and the bottom to 77 - 342.5 = -265.5, a height of 685.
             holder->SetLocalScale({1, 0.5f, 1});
         },
         -34.5f / 85.0f},  // -265.5..419.5
        {[&] {
             // Five rows of 300 and four gaps of 30 make 1620, or 810 at half scale. The top stays
             // at 419.5, so only the bottom moves.
             grid->SetCellSize({220, 300});
         },
         90.5f / 210.0f},  // 1620 tall: -390.5..419.5
        {[&] {
             // The holder has a fixed size and keeps its place, so only the view's edges change:
             // (-150 + 390.5) / (810 - 300).
             view->SetSizeDelta({1000, 300});
         },
         240.5f / 510.0f},  // the view spans -150..150
    };
    // The steps build on each other: each expected value assumes all the changes before it, so
    // their order matters.
    for (const auto& [change, expected] : steps) {
        change();
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), expected, 1e-4f);
    }
}

}  // namespace
}  // namespace engine::test
