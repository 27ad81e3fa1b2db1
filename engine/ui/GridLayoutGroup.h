#pragma once
// Places the active children of its object in a grid of equal cells, in child order: left to right,
// top to bottom, with a fixed number of columns (or rows), spacing between cells and padding inside
// the edges. Each child gets the cell size and a top-left anchor. The UI system lays grids out at the
// start and the end of each frame when a setting, a child or a child's placement changed since the
// last layout; LayoutRebuilder::ForceRebuildLayoutImmediate does it at once.
//
//   grid->SetCellSize({220, 260});
//   grid->SetSpacing({20, 30});
//   grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
//   grid->SetConstraintCount(4);

#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;
class Text;
class Transform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class GridLayoutGroup : public Component {
  public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& p) {
        padding_ = p;
        settingsChanged_ = true;
    }
    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(const Vector2& s) {
        cellSize_ = s;
        settingsChanged_ = true;
    }
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(const Vector2& s) {
        spacing_ = s;
        settingsChanged_ = true;
    }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c) {
        constraint_ = c;
        settingsChanged_ = true;
    }
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) {
        constraintCount_ = n < 1 ? 1 : n;
        settingsChanged_ = true;
    }

    // Children that take part: active, with a RectTransform. Counted again only after the
    // children changed (Transform::childrenVersion).
    int layoutChildCount() const;
    int columnCount() const;
    int rowCount() const;
    // The size the grid needs for its children, padding included.
    float preferredWidth() const;
    float preferredHeight() const;
    // Both at once, counting the children once (a size fitter asks every frame).
    Vector2 preferredSize() const;

    // Places the children now.
    void SetLayout();
    // Places them when something the layout reads changed since the last time.
    void UpdateLayout();

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool LayoutChanged() const;
    // The same as the public ones, for `n` children taking part.
    int ColumnsFor(int n) const;
    int RowsFor(int n) const;
    float PreferredWidthFor(int n) const;
    float PreferredHeightFor(int n) const;

    RectOffset padding_;
    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_;
    Constraint constraint_ = Constraint::FixedColumnCount;
    int constraintCount_ = 2;
    bool settingsChanged_ = true;
    float placedWidth_ = 0.0f;     // the grid's own width then (a flexible grid's columns follow it)
    unsigned placedChildren_ = 0;  // the transform's childrenVersion after the last layout
    mutable int counted_ = -1;     // layoutChildCount at childrenVersion countedAt_; -1: not yet
    mutable unsigned countedAt_ = 0;
};

// Sizes its own rectangle to what its content needs: the grid (or text) on the same object.
class ContentSizeFitter : public Component {
  public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode horizontalFit() const { return horizontal_; }
    void SetHorizontalFit(FitMode m) { horizontal_ = m; }
    FitMode verticalFit() const { return vertical_; }
    void SetVerticalFit(FitMode m) { vertical_ = m; }

    void SetLayout();

    void OnEnable() override;
    void OnDisable() override;

  private:
    const GridLayoutGroup* grid() const;
    const Text* text() const;

    mutable const GridLayoutGroup* grid_ = nullptr;
    mutable const Text* text_ = nullptr;
    mutable unsigned contentSeen_ = ~0u;  // the object's componentsVersion when they were found
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::PreferredSize;
};

namespace LayoutRebuilder {
// Lays out `root` and every grid and size fitter below it now, parents first.
void ForceRebuildLayoutImmediate(RectTransform& root);
}  // namespace LayoutRebuilder

}  // namespace engine
