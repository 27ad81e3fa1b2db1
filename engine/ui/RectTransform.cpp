/*
 * Keeps three views of a UI element's placement in agreement: its anchors, pivot and size, its
 * anchoredPosition, and the base localPosition. A setter first adopts a move made from outside,
 * stores its value, takes a new stamp and writes localPosition through Sync. Outside moves and new
 * parents are only flagged and queued for the UI system's pass, though reading anchoredPosition
 * adopts a move at once. Rectangles are computed on demand from the parent's and cached until
 * marked dirty.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <cstdint>

#include "engine/core/FloatBits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// Compares by value, so 0 and -0 count as the same position here, unlike in Identical.
bool SameBits(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
// Bit for bit, so a setter that changes nothing (not even the sign of a zero) costs nothing.
bool Identical(const Vector2& a, const Vector2& b) {
    return FloatBits(a.x) == FloatBits(b.x) && FloatBits(a.y) == FloatBits(b.y);
}
uint64_t NextStamp() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

RectTransform::RectTransform() : layoutStamp_(NextStamp()) {
    // The static_casts to RectTransform in this code rely on this flag.
    isRectTransform_ = true;
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = parent();
    return p && p->isRectTransform() ? static_cast<RectTransform*>(p) : nullptr;
}

// Size is the anchor span times the parent's size plus sizeDelta: anchors 0..1, parent width 800
// and sizeDelta -40 give 760, and pivot 0.5 puts xMin at -380. Asking the parent first also
// refreshes it, so a fresh rectangle never sits below a stale one, which lets MarkRectDirty stop
// early.
Rect RectTransform::rect() const {
    if (rectDirty_) {
        const RectTransform* p = parentRect();
        const Vector2 parentSize = p ? p->rect().size() : Vector2::zero();
        const Vector2 size = Vector2::Scale(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
        rect_ = Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
        rectDirty_ = false;
    }
    return rect_;
}

// The result is in the parent's space, whose origin is the parent's pivot. With a parent spanning
// -400..400, anchors 0.25 and 0.75 lie at -200 and 200, and pivot 0.5 gives 0.
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return Vector2::zero();
    const Rect pr = p->rect();
    const Vector2 lo = pr.min() + Vector2::Scale(anchorMin_, pr.size());
    const Vector2 hi = pr.min() + Vector2::Scale(anchorMax_, pr.size());
    return lo + Vector2::Scale(hi - lo, pivot_);
}

void RectTransform::MarkRectDirty() {
    if (rectDirty_) return;  // and so is everything below
    rectDirty_ = true;
    for (Transform* child : children())
        if (child->isRectTransform()) static_cast<RectTransform*>(child)->MarkRectDirty();
}

void RectTransform::NewStamp() {
    layoutStamp_ = NextStamp();
    ChildChanged(parent());
}

void RectTransform::Changed() {
    NewStamp();
    MarkRectDirty();
}

void RectTransform::QueueSync() {
    if (queued_ || !gameObject()) return;
    // Without a UI system no pass runs; a canvas that appears later lays its whole tree out.
    if (UISystem* ui = gameObject()->world().FindService<UISystem>()) {
        queued_ = true;
        ui->QueueSync(*this);
    }
}

void RectTransform::OnLocalPoseChanged() {
    if (SameBits(localPosition(), syncedLocal_)) return;  // a rotation, a scale, or our own Sync
    needsSync_ = true;
    NewStamp();
    QueueSync();
}

// If localPosition still equals syncedLocal_, the next Sync keeps anchoredPosition and recomputes
// localPosition under the new parent. Otherwise it takes the changed localPosition as the
// placement.
void RectTransform::OnParentChanged() {
    MarkRectDirty();
    needsSync_ = true;
    needsTreeSync_ = true;
    NewStamp();
    QueueSync();
}

// Const because getters need it too, hence the mutable fields. It converts with the current
// anchors and pivot, so setters must call it before changing them. With the reference at -200, a
// localPosition moved to -150 becomes anchoredPosition 50.
void RectTransform::AdoptOutsideMove() const {
    const Vector3& local = localPosition();
    if (SameBits(local, syncedLocal_)) return;
    anchoredPosition_ = Vector2(local.x, local.y) - AnchorReference();
    syncedLocal_ = local;
}

void RectTransform::Sync() {
    AdoptOutsideMove();
    const Vector2 ref = AnchorReference();
    // Anchors say nothing about depth, so z is carried over.
    const Vector3 next(ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition().z);
    syncedLocal_ = next;  // first, so the move below is known as ours
    needsSync_ = false;
    if (!SameBits(next, localPosition())) SetLocalPosition(next);
}

void RectTransform::SyncTree() {
    Sync();
    needsTreeSync_ = false;
    // A plain Transform ends the walk: elements below it have no parentRect, so their placement
    // does not depend on this rectangle.
    for (Transform* child : children())
        if (child->isRectTransform()) static_cast<RectTransform*>(child)->SyncTree();
}

void RectTransform::Refresh() {
    SyncTree();
}

Vector2 RectTransform::anchoredPosition() const {
    AdoptOutsideMove();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
    // While needsSync_ is set the stored value may be out of date, so even an equal p has to be
    // applied.
    if (!needsSync_ && Identical(p, anchoredPosition_)) return;
    // Marks an outside move as seen. Without this, Sync would adopt that move and overwrite p.
    AdoptOutsideMove();
    anchoredPosition_ = p;
    NewStamp();
    // The size is unchanged and children are placed relative to this element, so no tree sync is
    // needed.
    Sync();
}

void RectTransform::SetAnchorMin(const Vector2& a) {
    SetAnchors(a, anchorMax_);
}

void RectTransform::SetAnchorMax(const Vector2& a) {
    SetAnchors(anchorMin_, a);
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    if (!needsSync_ && Identical(min, anchorMin_) && Identical(max, anchorMax_)) return;
    AdoptOutsideMove();
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
    SyncTree();
}

void RectTransform::SetPivot(const Vector2& p) {
    if (!needsSync_ && Identical(p, pivot_)) return;
    AdoptOutsideMove();
    pivot_ = p;
    Changed();
    SyncTree();
}

void RectTransform::SetSizeDelta(const Vector2& s) {
    if (!needsSync_ && Identical(s, sizeDelta_)) return;
    AdoptOutsideMove();
    sizeDelta_ = s;
    Changed();
    SyncTree();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* p = parentRect();
    const Vector2 parentSize = p ? p->rect().size() : Vector2::zero();
    Vector2 s = sizeDelta_;
    // For size 500 in a parent 800 wide with anchors 0.25..0.75, the anchors already give 400, so
    // sizeDelta becomes 100. The axis must be 0 or 1.
    s[axis] = size - parentSize[axis] * (anchorMax_[axis] - anchorMin_[axis]);
    SetSizeDelta(s);
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

// Moves the lower-left corner and leaves offsetMax alone. With sizeDelta 100, pivot 0.5 and
// anchoredPosition 30, offsetMin is -20; setting it to 0 gives sizeDelta 80 and anchoredPosition
// 40, and offsetMax stays 80.
void RectTransform::SetOffsetMin(const Vector2& o) {
    const Vector2 offset = o - offsetMin();
    AdoptOutsideMove();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    Changed();
    SyncTree();
}

void RectTransform::SetOffsetMax(const Vector2& o) {
    const Vector2 offset = o - offsetMax();
    AdoptOutsideMove();
    sizeDelta_ += offset;
    // Shifting by the pivot's share of the growth keeps offsetMin where it was.
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Changed();
    SyncTree();
}

void RectTransform::Stretch() {
    AdoptOutsideMove();
    anchorMin_ = Vector2::zero();
    anchorMax_ = Vector2::one();
    sizeDelta_ = Vector2::zero();
    anchoredPosition_ = Vector2::zero();
    Changed();
    SyncTree();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> c = GetLocalCorners();
    const Matrix4x4 m = localToWorldMatrix();
    for (Vector3& v : c) v = m.MultiplyPoint3x4(v);
    return c;
}

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const {
    // Squashed flat (a scale of 0 along x or y): no point maps back, and the singular inverse would
    // read as the identity.
    const Matrix4x4 world = localToWorldMatrix();
    const Vector3 ax = world.MultiplyVector(Vector3(1.0f, 0.0f, 0.0f));
    const Vector3 ay = world.MultiplyVector(Vector3(0.0f, 1.0f, 0.0f));
    // The cross product is the screen area of a unit square of the element, so an edge-on rotation
    // is rejected here as well.
    if (std::fabs(ax.x * ay.y - ax.y * ay.x) < 1e-12f) return false;
    const Matrix4x4 inv = worldToLocalMatrix();
    // The screen point becomes a ray along world z, expressed in local space and cut with the
    // element's plane z = 0. An origin.z of 6 and dir.z of 2 give t = -3.
    const Vector3 origin = inv.MultiplyPoint3x4(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    const Vector3 dir = inv.MultiplyVector(Vector3(0.0f, 0.0f, 1.0f));
    if (std::fabs(dir.z) < 1e-6f) return false;
    const float t = -origin.z / dir.z;
    localPoint = Vector2(origin.x + dir.x * t, origin.y + dir.y * t);
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    Vector2 local;
    if (!ScreenPointToLocalPoint(screenPoint, local)) return false;
    const Rect r = rect();
    // Edges are inclusive, so a point on a border shared by two elements is inside both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransform::screenCenter() const {
    const Rect r = rect();
    // The local origin is the pivot, not the centre: at width 100 and pivot 0 the centre is at x =
    // 50.
    const Vector3 c = TransformPoint(Vector3(r.center().x, r.center().y, 0.0f));
    return Vector2(c.x, c.y);
}

RectTransform* GetRectTransform(const GameObject* go) {
    Transform* t = go ? go->transform() : nullptr;
    return t && t->isRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
}

RectTransform* GetRectTransform(const Component* c) {
    return c ? GetRectTransform(c->gameObject()) : nullptr;
}

Template UITemplate(std::string name, Template::Builder build) {
    return Template(std::move(name), std::move(build),
                    []() -> std::unique_ptr<Transform> { return std::make_unique<RectTransform>(); });
}

}  // namespace engine
