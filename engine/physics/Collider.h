#pragma once
// Base of the shapes that collide. A collider on an object with a Rigidbody (or below one) moves
// with that body; any other collider is static and follows its object's transform when the object
// is moved. A disabled collider, or one on an inactive object, takes part in nothing: no contacts,
// no triggers, no queries.
//
// A trigger collider does not push; it reports OnTriggerEnter/OnTriggerExit when another collider
// starts or stops overlapping it, but only when at least one of the two has a Rigidbody.
#include "engine/physics/ColliderSetting.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct ColliderProxy;

enum class ColliderShape { Box, Sphere, Capsule, Plane };

class Collider : public Component {
  public:
    // Settings (here and in the shapes). Changes are picked up at the next physics step or query (a
    // query between steps finds a collider grown or moved by its centre only within the bounds it had
    // at the last step). Each is a ColliderSetting: written with `=`, every write counted.
    ColliderSetting<bool> isTrigger = false;
    PhysicMaterial material;

    ~Collider() override;

    virtual ColliderShape shape() const = 0;
    // The body this collider moves with: the nearest Rigidbody on its object or above it.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    ColliderProxy* proxy_ = nullptr;
};

}  // namespace engine
