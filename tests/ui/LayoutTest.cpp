/*
 * Fills grids with child elements, lets a forced rebuild or a frame lay them out, and compares
 * cell positions, cell counts and fitted heights with values worked out by hand. Children take
 * cells in sibling order, row by row from the top-left, and inactive ones are passed over. Changes
 * to the grid or its children show only after the next layout, so the tests run one between a
 * change and its checks. An expected anchored position is the cell's centre measured from the
 * grid's top-left corner, with y negative going down.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/GridLayoutGroup.h"
#include "tests/ui/UIFixture.h"

namespace engine::test {
namespace {

TEST(GridLayoutTest, TwentyCellsInFourColumns) {
    UIFixture ui;
    RectTransform* content = ui.Element("Content", {}, {1000, 0});
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1.0f});
    // Replaces the 1000 x 0 size given above: with anchors stretched across the parent's top edge,
    // the width now comes from the parent, and the height starts at 0 for the size fitter to set.
    content->SetSizeDelta({0, 0});
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({200, 250});
    grid->SetSpacing({20, 30});
    grid->SetPadding({10, 10, 40, 60});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(4);
    content->gameObject()->AddComponent<ContentSizeFitter>();
    for (int i = 0; i < 20; ++i) ui.Element("Cell" + std::to_string(i), {}, {50, 50}, content);
    // An inactive child takes no cell.
    ui.Element("Hidden", {}, {50, 50}, content)->gameObject()->SetActive(false);

    // Lays out at once, without running a frame.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);

    // 20 cells in 4 columns make 5 rows; had the hidden child counted, the 21st would have opened
    // a sixth.
    EXPECT_EQ(grid->rowCount(), 5);
    // 40 + 5 * 250 + 4 * 30 + 60
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 1470.0f);
    EXPECT_FLOAT_EQ(content->rect().height, 1470.0f);
    const auto cell = [&](int i) { return static_cast<RectTransform*>(content->GetChild(i)); };
    // Cell 0 at the top-left inside the padding; cell 13 in row 3, column 1.
    const Rect r = content->rect();
    // Offset of a cell's top-left corner from the content's. The local position is that of the
    // cell's pivot, so the corner of its rect is added, which makes the result independent of
    // either pivot.
    const auto topLeftOf = [&](int i) {
        const Rect c = cell(i)->rect();
        return Vector2(cell(i)->localPosition()) + Vector2(c.xMin(), c.yMax()) - Vector2(r.xMin(), r.yMax());
    };
    EXPECT_EQ(topLeftOf(0), Vector2(10, -40));
    // One column step is 200 + 20 = 220 and one row step 250 + 30 = 280, so cell 13 sits at (230,
    // -880).
    EXPECT_EQ(topLeftOf(13), Vector2(10 + 220, -(40 + 3 * 280)));
    EXPECT_EQ(cell(19)->rect().size(), Vector2(200, 250));
}

// Cells made from a UI template are UI elements and take their places in the grid.
TEST(GridLayoutTest, TemplateCellsJoinTheGrid) {
    UIFixture ui;
    RectTransform* content = ui.Element("Content", {}, {1000, 1000});
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 100});
    // Only the count is set: the position expected below relies on the grid fixing its columns by
    // default. The last of six cells, index 5, then falls in row 1, column 1, with its centre at
    // (150, -150).
    grid->SetConstraintCount(4);
    const Template cell = UITemplate("Cell", [](GameObject& root) { root.AddComponent<Image>(); });
    GameObject* last = nullptr;
    for (int i = 0; i < 6; ++i) last = ui.world.Instantiate(cell, content);
    ASSERT_NE(GetRectTransform(last), nullptr);
    ui.Frame();
    EXPECT_EQ(GetRectTransform(last)->anchoredPosition(), Vector2(150, -150));
}

// A grid is laid out again only when something it reads changed, and then it is: a cell switched
// off, a cell moved from outside, a new cell size.
TEST(GridLayoutTest, RelaysOutWhenACellOrASettingChanges) {
    UIFixture ui;
    RectTransform* content = ui.Element("Content", {}, {1000, 1000});
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 100});
    grid->SetConstraintCount(2);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(ui.Element("Cell" + std::to_string(i), {}, {}, content));
    ui.Frame();
    EXPECT_EQ(cells[3]->anchoredPosition(), Vector2(150, -150));

    cells[0]->gameObject()->SetActive(false);
    ui.Frame();
    // With cell 0 off, cell 3 is third in line and moves to row 1, column 0.
    EXPECT_EQ(cells[3]->anchoredPosition(), Vector2(50, -150));

    // The grid owns its cells' positions: one written from outside lasts until the next layout
    // puts the cell back.
    cells[3]->SetLocalPosition({0, 0, 0});
    ui.Frame();
    EXPECT_EQ(cells[3]->anchoredPosition(), Vector2(50, -150));

    grid->SetCellSize({200, 50});
    ui.Frame();
    // Still third in line: x is half of 200, y one row of 50 plus half of the next, 75.
    EXPECT_EQ(cells[3]->anchoredPosition(), Vector2(100, -75));
    EXPECT_EQ(cells[3]->rect().size(), Vector2(200, 50));
}

// A grid keeps its layout and its count of cells while its children stay the same: every way the
// children can change must reach the layout and a size fitter at the next frame.
TEST(GridLayoutTest, FollowsCellsThatComeGoAndChangePlaces) {
    UIFixture ui;
    RectTransform* content = ui.Element("Content", {}, {200, 0});
    RectTransform* elsewhere = ui.Element("Elsewhere", {}, {100, 100});
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 100});
    grid->SetConstraintCount(2);
    content->gameObject()->AddComponent<ContentSizeFitter>();
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i) cells.push_back(ui.Element("Cell" + std::to_string(i), {}, {}, content));
    RectTransform* late = nullptr;
    struct Step {
        const char* change;
        std::function<void()> make;
        // A function rather than a pointer, because late is still null when the steps are built
        // and gets its value only when the second step runs.
        std::function<RectTransform*()> watched;
        Vector2 at;
        int count;
    };
    // The steps build on each other, so their order matters. After "and back" the children run 2,
    // late, later, 0, 1, which puts cell 1 at index 4: row 2, column 0, centre (50, -250).
    const std::vector<Step> steps = {
        {"nothing", [] {}, [&] { return cells[2]; }, {50, -150}, 3},
        {"a cell added",
         [&] { late = ui.Element("Late", {}, {}, content); },
         [&] { return late; },
         {150, -150},
         4},
        {"one more", [&] { ui.Element("Later", {}, {}, content); }, [&] { return late; }, {150, -150}, 5},
        {"the first moved last",
         [&] { cells[0]->SetAsLastSibling(); },
         [&] { return cells[0]; },
         {50, -250},
         5},
        {"a cell moved away",
         [&] { cells[1]->SetParent(elsewhere); },
         [&] { return cells[0]; },
         {150, -150},
         4},
        {"and back", [&] { cells[1]->SetParent(content); }, [&] { return cells[1]; }, {50, -250}, 5},
        {"a cell destroyed",
         [&] {
             ui.world.Destroy(cells[2]->gameObject());
             // The cell is really gone before the frame runs. cells[2] dangles from here on, so no
             // later step may watch it.
             ui.world.FlushDestroyed();
         },
         [&] { return cells[1]; },
         {150, -150},
         4},
        {"a cell switched off",
         [&] { late->gameObject()->SetActive(false); },
         [&] { return cells[1]; },
         {50, -150},
         3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        ui.Frame();
        EXPECT_EQ(step.watched()->anchoredPosition(), step.at);
        EXPECT_EQ(grid->layoutChildCount(), step.count);
        // Adding 1 before the integer division rounds the rows up: 5 cells give 3 rows and a
        // height of 300, 4 cells give 2 rows and 200.
        EXPECT_FLOAT_EQ(content->rect().height, static_cast<float>((step.count + 1) / 2) * 100.0f);
    }
}

}  // namespace
}  // namespace engine::test
