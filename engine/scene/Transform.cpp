/*
 * Works out world poses from the stored local ones by going up the parents, and turns world-space
 * requests back into local values. Pose setters end in Touch, whose version count marks the kept
 * matrix as stale; a move high in the tree reaches descendants only when they are next read.
 * Drawing adds a shift on top and leaves the pose alone. Hierarchy changes keep parent_ and
 * children_ in step, and list parentless objects in the World's roots.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Transform::Transform() = default;

const Matrix4x4& Transform::WorldMatrix() const {
    // Reading the parent's matrix first brings its stamp up to date. If a grandparent moved, the
    // parent rebuilds here and takes a new stamp, say 8 where this transform noted 7, so this one
    // rebuilds too.
    const uint64_t parentStamp = parent_ ? (parent_->WorldMatrix(), parent_->worldStamp_) : 0;
    if (worldStamp_ == 0 || worldVersion_ != version_ || worldParent_ != parent_ ||
        worldParentStamp_ != parentStamp) {
        const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        world_ = parent_ ? parent_->world_ * local : local;
        worldVersion_ = version_;
        worldParent_ = parent_;
        worldParentStamp_ = parentStamp;
        // One counter serves all transforms and its stamps start at 1, so no two computations
        // share one and 0 can mean never computed.
        worldStamp_ = worldStamps_.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    return world_;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    return WorldMatrix();
}

// The first source found going up decides: if it declines, those above are not asked. The shift is
// solved so that rotation * position + translation gives the drawn position. An object at (1,0,0)
// drawn unturned at (1.5,0,0) gives the translation (0.5,0,0), which carries a child at (3,0,0) to
// (3.5,0,0).
bool Transform::DrawShift(Quaternion& rotation, Vector3& translation) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (!t->drawPose_) continue;
        Vector3 p;
        Quaternion q;
        if (!t->drawPose_->DrawPose(p, q)) return false;
        rotation = (q * Quaternion::Inverse(t->rotation())).normalized();
        translation = p - rotation * t->position();
        return true;
    }
    return false;
}

Matrix4x4 Transform::drawMatrix() const {
    Quaternion r;
    Vector3 t;
    if (!DrawShift(r, t)) return localToWorldMatrix();
    return Matrix4x4::TRS(t, r, Vector3::one()) * localToWorldMatrix();
}

Vector3 Transform::drawPosition() const {
    Quaternion r;
    Vector3 t;
    return DrawShift(r, t) ? r * position() + t : position();
}

Quaternion Transform::drawRotation() const {
    Quaternion r;
    Vector3 t;
    return DrawShift(r, t) ? (r * rotation()).normalized() : rotation();
}

Vector3 Transform::position() const {
    return parent_ ? parent_->WorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    // The inverse matrix takes out the parent's scale too: under an unturned parent at (10,0,0)
    // with scale 2, a world x of 14 is stored as 2.
    localPosition_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p;
    Touch();
}

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion r = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion r = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 dir = worldPosition - position();
    // The length is squared: a target nearer than 1e-6 gives no usable direction, so the rotation
    // is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Read before the links change, since all three are worked out through the old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    World& world = gameObject()->world();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_->ChildrenChanged();
    } else {
        world.RemoveRoot(gameObject());
    }
    parent_ = newParent;
    GameObject::StructureChanged();
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->ChildrenChanged();
    } else {
        world.AddRoot(gameObject());
    }
    if (isRectTransform_) OnParentChanged();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // An axis the parent scales to 0 cannot be divided out and takes the world scale as it is:
        // 6 under 2 becomes 3, 6 under 0 stays 6.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    }
    // localScale_ was written directly, and when the local pose is kept nothing else has counted
    // the change.
    Touch();
    gameObject()->UpdateActiveInHierarchy(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Takes the first child of a matching name at each level and never goes back to try a later
// namesake. An empty path gives this transform itself, and one trailing slash makes no difference.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        const auto& roots = gameObject()->world().rootObjects();
        const auto it = std::find(roots.begin(), roots.end(), gameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    const auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// The index counts places after this transform is taken out, so among three siblings the last is
// 2, and the 3 that SetAsLastSibling passes is clamped to it. Does nothing for a root.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    parent_->ChildrenChanged();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

std::string Transform::path() const {
    std::string p = gameObject()->name;
    for (const Transform* t = parent_; t; t = t->parent_) p = t->gameObject()->name + "/" + p;
    return p;
}

}  // namespace engine
