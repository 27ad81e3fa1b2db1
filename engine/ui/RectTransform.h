#pragma once
// The transform of a UI element: a rectangle placed relative to its parent's rectangle.
//
// The anchors (anchorMin, anchorMax, 0..1 of the parent's rectangle) mark where the element hangs;
// when they differ along an axis the element stretches with its parent there. The pivot (0..1 of
// the element's own rectangle) is the point that anchoredPosition places, relative to the anchors'
// reference point, and the point the element scales and rotates about. sizeDelta is the size added
// to the distance between the anchors (the plain size when the anchors meet).
//
// The base Transform's localPosition is kept in step with these values, so position(),
// TransformPoint() and the whole Transform API work on UI elements; setting localPosition directly
// (a tween, SetPosition) moves anchoredPosition with it. Local scale and rotation are the
// Transform's own. Under a screen-space canvas, world units are screen pixels (origin bottom-left).
//
//   GameObject* go = world.CreateGameObject<RectTransform>("Button", canvas->transform());
//   auto* rt = static_cast<RectTransform*>(go->transform());
//   rt->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});     // bottom centre
//   rt->SetSizeDelta({400, 120});
//   rt->SetAnchoredPosition({0, 200});
#include <array>
#include <cstdint>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

namespace engine {

class GameObject;

class RectTransform : public Transform {
  public:
    RectTransform();

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& a);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& a);
    void SetAnchors(const Vector2& min, const Vector2& max);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(const Vector2& p);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& p);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& s);
    // Sets the size along one axis (0 = x, 1 = y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Distances of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(const Vector2& o);
    void SetOffsetMax(const Vector2& o);
    // Fills the parent: anchors 0..1, no offsets.
    void Stretch();

    // The rectangle in this element's own space: its origin is the pivot.
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right, in world space (screen pixels under an overlay
    // canvas), after scale and rotation.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    // The element's rectangle contains this screen point (rotation and scale honoured).
    bool ContainsScreenPoint(const Vector2& screenPoint) const;
    // The screen point in this element's own space (origin at the pivot); false when the element is
    // seen edge-on.
    bool ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const;
    // Centre of the rectangle in screen pixels (for an overlay canvas).
    Vector2 screenCenter() const;

    // The parent's rectangle when the parent is a RectTransform, else nullptr.
    RectTransform* parentRect() const;
    // Brings localPosition (here and below) in line with the anchors now. Setters do this for what
    // they change; moves from outside, new elements and new parents are brought in line by the UI
    // system's next pass (see UISystem.h).
    void Refresh();

    // Changes whenever this element's placement changes (anchors, size, pivot, anchored position, a
    // move from outside); unique across elements, so a layout group can tell its children apart.
    uint64_t layoutStamp() const { return layoutStamp_; }

  protected:
    void OnLocalPoseChanged() override;
    void OnParentChanged() override;

  private:
    friend class UISystem;

    Vector2 AnchorReference() const;
    void Sync();                    // this element only
    void SyncTree();                // this element and every RectTransform below it
    void AdoptOutsideMove() const;  // localPosition changed from outside: take it as anchoredPosition
    void MarkRectDirty();           // this rectangle and every one below it are out of date
    void NewStamp();                // a new layoutStamp, counted in the parent's childrenVersion
    void Changed();                 // a placement value changed: new stamp, cached rectangles out of date
    void QueueSync();               // the UI system's next pass brings this element in line

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector3 syncedLocal_;  // localPosition as last written by Sync
    // rect(), kept until an anchor, the size, the pivot, the parent or the parent's rectangle
    // changes. A stale rectangle has only stale rectangles below it.
    mutable Rect rect_;
    mutable bool rectDirty_ = true;
    bool needsSync_ = true;       // localPosition may not be anchors + anchoredPosition
    bool needsTreeSync_ = false;  // the same for everything below (a new parent)
    bool queued_ = false;         // waiting in the UI system's pass
    uint64_t layoutStamp_;
};

// A GameObject's transform as a RectTransform, or nullptr when it is not a UI element.
RectTransform* GetRectTransform(const GameObject* go);
RectTransform* GetRectTransform(const Component* c);

// An object template whose root is a UI element (a RectTransform), for cells and UI effects.
Template UITemplate(std::string name, Template::Builder build);

}  // namespace engine
