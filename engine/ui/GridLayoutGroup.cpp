/*
 * Turns grid settings and the number of active UI children into cell positions, and sizes a
 * rectangle to the grid or text beside it. One child count feeds the columns, the rows and the
 * preferred size, so they agree. SetLayout places the children, then records the width and
 * childrenVersion it left behind; UpdateLayout compares these with the present state and lays out
 * again when they differ. A forced rebuild runs fitters before grids and parents before children.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// The RectTransform test is also what makes the static_cast in SetLayout valid.
bool TakesPart(const Transform* child) {
    return child->gameObject()->activeSelf() && child->isRectTransform();
}
}  // namespace

// The -1 in counted_ forces the first count, since countedAt_ starts at 0 and could match a real
// version by chance.
int GridLayoutGroup::layoutChildCount() const {
    const Transform* t = transform();
    if (counted_ >= 0 && countedAt_ == t->childrenVersion()) return counted_;
    int n = 0;
    for (const Transform* child : t->children())
        if (TakesPart(child)) ++n;
    counted_ = n;
    countedAt_ = t->childrenVersion();
    return n;
}

int GridLayoutGroup::columnCount() const {
    return ColumnsFor(layoutChildCount());
}

int GridLayoutGroup::ColumnsFor(int n) const {
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            return constraintCount_;
        case Constraint::FixedRowCount:
            // Rounds up: 7 children in 3 rows give (7 + 2) / 3 = 3 columns. Without children the
            // result is still 1.
            return std::max(1, (n + constraintCount_ - 1) / constraintCount_);
        case Constraint::Flexible: {
            const RectTransform* rt = GetRectTransform(this);
            const float width = rt ? rt->rect().width : 0.0f;
            const float step = cellSize_.x + spacing_.x;
            if (step <= 0.0f) return 1;
            // The last column has no spacing after it, so one spacing is added to the width before
            // dividing. Cells of 100 with spacing 10 in a width of 430 give 440 / 110 = 4 columns;
            // the 0.001 keeps rounding from turning such an exact fit into 3.
            return std::max(
                1, static_cast<int>(std::floor(
                       (width - static_cast<float>(padding_.horizontal()) + spacing_.x + 0.001f) / step)));
        }
    }
    return 1;
}

int GridLayoutGroup::rowCount() const {
    return RowsFor(layoutChildCount());
}

int GridLayoutGroup::RowsFor(int n) const {
    if (constraint_ == Constraint::FixedRowCount) return constraintCount_;
    const int cols = ColumnsFor(n);
    // Rounds up: 5 children in 2 columns give 3 rows, and no children give 0.
    return (n + cols - 1) / cols;
}

float GridLayoutGroup::preferredWidth() const {
    return PreferredWidthFor(layoutChildCount());
}

float GridLayoutGroup::preferredHeight() const {
    return PreferredHeightFor(layoutChildCount());
}

Vector2 GridLayoutGroup::preferredSize() const {
    const int n = layoutChildCount();
    return {PreferredWidthFor(n), PreferredHeightFor(n)};
}

float GridLayoutGroup::PreferredWidthFor(int n) const {
    // A fixed column count reserves its full width even with fewer children; the other modes count
    // no more columns than there are children.
    const int cols =
        constraint_ == Constraint::FixedColumnCount ? constraintCount_ : std::min(ColumnsFor(n), n);
    return static_cast<float>(padding_.horizontal()) + cellSize_.x * static_cast<float>(cols) +
           spacing_.x * static_cast<float>(std::max(cols - 1, 0));
}

float GridLayoutGroup::PreferredHeightFor(int n) const {
    const int rows = RowsFor(n);
    // With 0 rows the max stops a spacing from being subtracted, which leaves just the padding.
    return static_cast<float>(padding_.vertical()) + cellSize_.y * static_cast<float>(rows) +
           spacing_.y * static_cast<float>(std::max(rows - 1, 0));
}

void GridLayoutGroup::SetLayout() {
    const int cols = columnCount();
    int index = 0;
    for (Transform* child : transform()->children()) {
        // A skipped child does not advance the index, so it leaves no gap in the grid.
        if (!TakesPart(child)) continue;
        auto* rt = static_cast<RectTransform*>(child);
        const int col = index % cols;
        const int row = index / cols;
        const float x =
            static_cast<float>(padding_.left) + static_cast<float>(col) * (cellSize_.x + spacing_.x);
        const float y =
            static_cast<float>(padding_.top) + static_cast<float>(row) * (cellSize_.y + spacing_.y);
        const Vector2 pivot = rt->pivot();
        rt->SetAnchors(Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f));
        rt->SetSizeDelta(cellSize_);
        // x and y run right and down from the top-left corner, while anchored positions run up and
        // place the pivot, hence the minus and the 1 - pivot.y. With 2 columns, cells of 100, no
        // spacing or padding and a centred pivot, index 3 is column 1, row 1 and lands at (150,
        // -150).
        rt->SetAnchoredPosition(Vector2(x + cellSize_.x * pivot.x, -(y + cellSize_.y * (1.0f - pivot.y))));
        ++index;
    }
    // What this layout saw, so the next pass can tell whether anything moved (placing the children
    // above counted as a change of them).
    settingsChanged_ = false;
    const RectTransform* own = GetRectTransform(this);
    placedWidth_ = own ? own->rect().width : 0.0f;
    placedChildren_ = transform()->childrenVersion();
}

bool GridLayoutGroup::LayoutChanged() const {
    if (settingsChanged_) return true;
    // With a fixed count the cell positions do not depend on the grid's own width, so a resize
    // alone needs no new layout.
    if (constraint_ == Constraint::Flexible) {
        const RectTransform* own = GetRectTransform(this);
        if ((own ? own->rect().width : 0.0f) != placedWidth_) return true;
    }
    // A child added, removed, moved among the others, switched on or off, or placed from outside.
    return transform()->childrenVersion() != placedChildren_;
}

void GridLayoutGroup::UpdateLayout() {
    if (LayoutChanged()) SetLayout();
}

void GridLayoutGroup::OnEnable() {
    world().GetService<UISystem>().Register(this);
}

void GridLayoutGroup::OnDisable() {
    if (UISystem* ui = world().FindService<UISystem>()) ui->Unregister(this);
}

void ContentSizeFitter::OnEnable() {
    world().GetService<UISystem>().Register(this);
}

void ContentSizeFitter::OnDisable() {
    if (UISystem* ui = world().FindService<UISystem>()) ui->Unregister(this);
}

// Looks up the grid and the text together and keeps both until the object's componentsVersion
// changes, so the pointers are used only while the set of components is the one they were found
// in.
const GridLayoutGroup* ContentSizeFitter::grid() const {
    if (contentSeen_ != gameObject()->componentsVersion()) {
        grid_ = GetComponent<GridLayoutGroup>();
        text_ = GetComponent<Text>();
        contentSeen_ = gameObject()->componentsVersion();
    }
    return grid_;
}

const Text* ContentSizeFitter::text() const {
    // Called for its side effect: it refreshes text_ as well.
    grid();
    return text_;
}

void ContentSizeFitter::SetLayout() {
    RectTransform* rt = GetRectTransform(this);
    if (!rt) return;
    // A grid takes precedence over a text. With neither, both sizes stay 0 and a fitted axis gets
    // size 0.
    float w = 0.0f, h = 0.0f;
    if (const GridLayoutGroup* grid = this->grid()) {
        const Vector2 size = grid->preferredSize();
        w = size.x;
        h = size.y;
    } else if (const Text* text = this->text()) {
        w = text->preferredWidth();
        h = text->preferredHeight();
    }
    if (horizontal_ == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(0, w);
    if (vertical_ == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(1, h);
}

namespace LayoutRebuilder {

void ForceRebuildLayoutImmediate(RectTransform& root) {
    GameObject* go = root.gameObject();
    if (!go->activeInHierarchy()) return;
    // Fitters go first because they may change the width that a flexible grid derives its columns
    // from.
    for (const auto& c : go->components()) {
        if (!c->enabled()) continue;
        if (auto* fitter = dynamic_cast<ContentSizeFitter*>(c.get())) fitter->SetLayout();
    }
    for (const auto& c : go->components()) {
        if (!c->enabled()) continue;
        if (auto* grid = dynamic_cast<GridLayoutGroup*>(c.get())) grid->SetLayout();
    }
    // Children come last, since placing them as cells sets the size their own layouts read. An
    // inactive child returns at once, with everything below it.
    for (size_t i = 0; i < root.children().size(); ++i)
        if (root.children()[i]->isRectTransform())
            ForceRebuildLayoutImmediate(*static_cast<RectTransform*>(root.children()[i]));
}

}  // namespace LayoutRebuilder

}  // namespace engine
