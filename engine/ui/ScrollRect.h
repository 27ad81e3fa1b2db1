#pragma once
// A scroll view: the content rectangle moves inside the viewport when dragged, keeps gliding after
// the finger lifts (inertia, slowed by decelerationRate per second) and springs back when pulled
// past its ends (Elastic) or stops at them (Clamped). normalizedPosition is (0, 0) at the
// bottom-left end and (1, 1) at the top-right; a vertical list starts at the top (y = 1).
// A disabled scroll view ignores drags and stops gliding.
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    UIEvent<Vector2> onValueChanged;

    RectTransform* content() const;
    void SetContent(RectTransform* r);
    // The visible window; this object's rectangle when not set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* r);
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType m) { movementType_ = m; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float e) { elasticity_ = e; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r) { decelerationRate_ = r; }

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(const Vector2& v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    // How far the content lies outside the viewport's bounds along each axis (0 when inside), if it
    // moved by `delta`.
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentAnchoredPosition(Vector2 p);
    // Content and viewport bounds in the viewport's space.
    void Bounds(Vector2& contentMin, Vector2& contentMax, Vector2& viewMin, Vector2& viewMax) const;
    // 0 horizontal, 1 vertical.
    void SetNormalizedAxis(int axis, float value);
    // Bounds() as last computed and what it was computed from: the content and view rectangles and
    // pivot, each transform from the content up to the view with its version, and the object
    // structure's version (so no pointer here can have been freed and reused).
    bool BoundsCacheHolds(const RectTransform* c, const RectTransform* view, const Rect& vr) const;
    void KeepBounds(const RectTransform* c, const RectTransform* view, const Rect& vr) const;
    static constexpr int kKeptChain = 4;
    struct BoundsCache {
        bool valid = false;
        unsigned structure = 0;
        const RectTransform* content = nullptr;
        const RectTransform* view = nullptr;
        Rect contentRect, viewRect;
        Vector2 pivot;
        int chainLength = 0;
        const Transform* chain[kKeptChain] = {};
        unsigned versions[kKeptChain] = {};
        Vector2 contentMin, contentMax;
    };
    mutable BoundsCache bounds_;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = false;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
};

}  // namespace engine
