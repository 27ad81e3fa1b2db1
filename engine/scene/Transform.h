#pragma once
// Position, rotation and scale of an object, relative to its parent. World values are computed from
// the chain of parents; the world matrix is kept until this transform or one above it changes (a
// read checks the chain, so it is always current).
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Space { World, Self };

// Something that draws an object away from its pose for a frame (an Interpolator between physics
// steps). Only drawing asks it; game code always reads the pose itself.
class DrawPoseSource {
  public:
    virtual ~DrawPoseSource() = default;
    // The world pose to draw the object at this frame, or false to draw it where it is.
    virtual bool DrawPose(Vector3& position, Quaternion& rotation) const = 0;
};

class Transform : public Component {
  public:
    Transform();

    // Local pose.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Touch();
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q.normalized();
        Touch();
    }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Touch();
    }
    // In [0, 360) each.
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    // World pose.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    // Scale in world space, exact for uniform and axis-aligned scales.
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    // Rotation only.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    // Rotation and scale.
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world pose by default; with worldPositionStays false the local pose is kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_[static_cast<size_t>(index)]; }
    const std::vector<Transform*>& children() const { return children_; }
    // Room for that many children, for an object that takes and lets go of many while it moves.
    void ReserveChildren(int count) { children_.reserve(static_cast<size_t>(count)); }
    // A child by name, or a path of names separated by '/'; nullptr when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Names from the root down, joined by '/'.
    std::string path() const;
    // Counts changes of what lies directly below: a child added, removed or moved among its
    // siblings, switched on or off, or (a UI element) placed anew (RectTransform::layoutStamp).
    // Layout groups keep what they worked out while it stays the same.
    unsigned childrenVersion() const { return childrenVersion_; }

    // Where drawing shows the object this frame: its world pose, carried along with the nearest
    // object at or above it that has a draw pose source.
    Matrix4x4 drawMatrix() const;
    Vector3 drawPosition() const;
    Quaternion drawRotation() const;
    // The source stays this transform's until it is set to nullptr (its owner does so when it goes).
    void SetDrawPoseSource(const DrawPoseSource* source) { drawPose_ = source; }
    // The source set now (a source that adds to another's pose keeps the one it replaces).
    const DrawPoseSource* drawPoseSource() const { return drawPose_; }

    // Counts every change of this transform's local pose; lets systems notice moves cheaply.
    unsigned version() const { return version_; }
    // Systems that mirror world poses (physics, for static colliders) mark the transforms they
    // follow; every change to a marked one is counted here, so they look again only after one.
    void Watch() { watched_ = true; }
    static unsigned watchedChanges() { return watchedChanges_.load(std::memory_order_relaxed); }

    // A UI element (RectTransform); set by its constructor, so callers need no RTTI to tell.
    bool isRectTransform() const { return isRectTransform_; }

  protected:
    // RectTransform keeps its layout from these two; other transforms pay one flag test per change.
    virtual void OnLocalPoseChanged() {}
    virtual void OnParentChanged() {}
    // A child of this transform changed (see childrenVersion).
    void ChildrenChanged() { ++childrenVersion_; }
    static void ChildChanged(Transform* parent) {
        if (parent) parent->ChildrenChanged();
    }
    bool isRectTransform_ = false;

  private:
    friend class GameObject;
    friend class World;
    void Touch() {
        ++version_;
        if (isRectTransform_) OnLocalPoseChanged();
        if (watched_) watchedChanges_.fetch_add(1, std::memory_order_relaxed);
    }
    // The rigid move from the world pose to the drawn one (rotation, then translation); false when
    // the object is drawn where it is.
    bool DrawShift(Quaternion& rotation, Vector3& translation) const;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned version_ = 0;
    unsigned childrenVersion_ = 0;
    // The world matrix as last computed, and what it was computed from: this transform's version,
    // its parent and the parent's own computation (each computation gets a new stamp, 0 = none).
    const Matrix4x4& WorldMatrix() const;
    mutable Matrix4x4 world_;
    mutable uint64_t worldStamp_ = 0;
    mutable uint64_t worldParentStamp_ = 0;
    mutable const Transform* worldParent_ = nullptr;
    mutable unsigned worldVersion_ = 0;
    static inline std::atomic<uint64_t> worldStamps_{0};
    bool watched_ = false;
    static inline std::atomic<unsigned> watchedChanges_{0};
    const DrawPoseSource* drawPose_ = nullptr;
};

}  // namespace engine
