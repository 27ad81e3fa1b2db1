/*
 * Turns a pointer position or a value set from code into a number within the range and shows it by
 * moving anchors. A new value, range or rounding mode goes through Set, which stores the result,
 * places the fill and handle, then notifies. Pointer input joins the same path: UpdateFromPointer
 * finds a 0..1 position and SetNormalizedValue scales it into the range.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
int AxisOf(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

RectTransform* Slider::fillRect() const {
    return fill_.get();
}
void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateVisuals();
}
RectTransform* Slider::handleRect() const {
    return handle_.get();
}
void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

void Slider::SetMinValue(float v) {
    min_ = v;
    // Setting the current value again fits it to the new range: in 0..10 with value 2, a minimum
    // of 5 raises the value to 5 and notifies.
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(min_ + (max_ - min_) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    // std::clamp needs its bounds in order, and min_ may be above max_.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    // Needed even when the value is unchanged, since a new range moves its place: 5 is at 0.5 in
    // 0..10 but at 0.25 in 0..20.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const int axis = AxisOf(direction_);
    const bool reversed = Reversed(direction_);
    const float n = normalizedValue();
    if (RectTransform* fill = fill_.get()) {
        Vector2 lo = fill->anchorMin();
        Vector2 hi = fill->anchorMax();
        // Only the sliding axis is written; the other keeps its anchors. At n = 0.25 the fill
        // spans 0..0.25, or 0.75..1 when reversed.
        lo[axis] = reversed ? 1.0f - n : 0.0f;
        hi[axis] = reversed ? 1.0f : n;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handle_.get()) {
        Vector2 lo = handle->anchorMin();
        Vector2 hi = handle->anchorMax();
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::UpdateFromPointer(const PointerEventData& data) {
    // Anchors are fractions of the parent, so the pointer is measured in the parent's rectangle.
    RectTransform* area =
        handle_ ? handle_->parentRect() : (fill_ ? fill_->parentRect() : GetRectTransform(this));
    if (!area) return;
    Vector2 local;
    if (!area->ScreenPointToLocalPoint(data.position, local)) return;
    const Rect r = area->rect();
    const int axis = AxisOf(direction_);
    const float size = axis == 0 ? r.width : r.height;
    if (size <= 0.0f) return;
    float n = ((axis == 0 ? local.x - r.xMin() : local.y - r.yMin())) / size;
    if (Reversed(direction_)) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    // The base method returns early when not interactable, but that doesn't stop this one, so the
    // check is repeated.
    if (IsInteractable()) UpdateFromPointer(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) UpdateFromPointer(data);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

}  // namespace engine
