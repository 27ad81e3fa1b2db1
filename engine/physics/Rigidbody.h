#pragma once
// A body moved by the physics engine. Its colliders are the non-trigger colliders on its object and
// below it (down to the next Rigidbody). After every physics step its object's transform holds the
// body's pose; moving the transform from game code teleports the body, keeping its velocity.
//
// A kinematic body is not moved by forces, gravity or contacts: it stays where its transform or
// MovePosition puts it, and pushes dynamic bodies it meets.
//
// A fast dynamic body whose one collider sits on its own object at its centre (a ball) is swept
// along its motion every step, so it neither tunnels through thin colliders nor skips the triggers
// it flies through. Bodies made of several colliders are not swept.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
struct BodyProxy;

enum class ForceMode {
    Force,           // mass * distance / time^2, spread over the next step
    Acceleration,    // distance / time^2, spread over the next step, mass ignored
    Impulse,         // an instant change of momentum: velocity changes by impulse / mass
    VelocityChange,  // an instant change of velocity, mass ignored
};

// Bit flags; combine with |.
enum RigidbodyConstraints : int {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Component {
  public:
    Rigidbody() = default;
    ~Rigidbody() override;

    // Settings.
    float mass() const { return mass_; }
    // At least 1e-7.
    void SetMass(float kg);
    // Fraction of the velocity lost per second (0 = none).
    float drag() const { return drag_; }
    void SetDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    int constraints() const { return constraints_; }
    void SetConstraints(int flags);

    // Motion. A velocity set from inside OnCollisionEnter is the velocity the body leaves that
    // contact with: the contact does not push back in that step.
    const Vector3& velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v);
    // Radians per second about each world axis.
    const Vector3& angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vector3& w);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    // The body's pose (its object's world pose after the last step).
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports the body.
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    // Moves the body to `p` during the next physics step; a kinematic body pushes what it meets on
    // the way. A dynamic body is teleported.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = RigidbodyConstraintsNone;

    Vector3 velocity_;
    Vector3 angularVelocity_;
    // Forces gathered for the next step, already divided by the mass.
    Vector3 pendingAcceleration_;
    // Counts every velocity change made by game code; tells the step a callback set one.
    unsigned velocityVersion_ = 0;
    // Body settings changed; the world rebuilds the body at its next sync.
    bool settingsDirty_ = true;

    bool hasMoveTarget_ = false;
    bool hasRotationTarget_ = false;
    Vector3 moveTarget_;
    Quaternion rotationTarget_;

    PhysicsWorld* physics_ = nullptr;
    BodyProxy* proxy_ = nullptr;
};

}  // namespace engine
