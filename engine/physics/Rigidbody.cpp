/*
 * Keeps the state that game code gives a body between physics steps. Velocity, gathered
 * acceleration and move targets wait in fields open to PhysicsWorld, a friend class, and
 * settingsDirty_ marks the changes that need the body rebuilt. The current pose is not stored
 * here: it is read from and written to the object's transform.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (physics_) physics_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    world().GetService<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->RemoveBody(*this);
}

void Rigidbody::SetMass(float kg) {
    // The floor keeps AddForce from dividing by zero: a mass of 0 or less becomes 1e-7.
    mass_ = std::max(kg, 1e-7f);
    settingsDirty_ = true;
}

void Rigidbody::SetDrag(float perSecond) {
    // No settingsDirty_ here: IntegrateVelocities reads drag_ afresh on every step, so no rebuild
    // is needed.
    drag_ = std::max(perSecond, 0.0f);
}
void Rigidbody::SetAngularDrag(float perSecond) {
    angularDrag_ = std::max(perSecond, 0.0f);
}
void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
}

void Rigidbody::SetIsKinematic(bool value) {
    // Setting the same value again must not drop a move target that is still waiting.
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    hasMoveTarget_ = hasRotationTarget_ = false;
    settingsDirty_ = true;
}

void Rigidbody::SetConstraints(int flags) {
    // Bits outside FreezeAll are dropped: flags of 3 become 2, FreezePositionX alone.
    constraints_ = flags & FreezeAll;
    settingsDirty_ = true;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    ++velocityVersion_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    ++velocityVersion_;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            // Divided by the mass at the time of the call, so a later SetMass does not change it.
            // A force of 10 on a mass of 2 adds 5, which a step of 0.02 s turns into 0.1 of
            // velocity.
            pendingAcceleration_ += force / mass_;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            // Going through SetVelocity raises velocityVersion_, so an impulse given in a callback
            // counts as a velocity set there.
            SetVelocity(velocity_ + force / mass_);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(velocity_ + force);
            break;
    }
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}
void Rigidbody::SetPosition(const Vector3& p) {
    transform()->SetPosition(p);
}
void Rigidbody::SetRotation(const Quaternion& q) {
    transform()->SetRotation(q);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!isKinematic_) {
        SetPosition(p);
        return;
    }
    moveTarget_ = p;
    hasMoveTarget_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!isKinematic_) {
        SetRotation(q);
        return;
    }
    rotationTarget_ = q.normalized();
    hasRotationTarget_ = true;
}

}  // namespace engine
