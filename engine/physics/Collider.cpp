/*
 * Ties a collider's life to the physics world: enabling adds it, disabling only parks it, and
 * destruction removes it, while its body is looked up afresh on each call by walking up the
 * parents.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

Collider::~Collider() {
    if (physics_) physics_->RemoveCollider(*this);
}

void Collider::OnEnable() {
    world().GetService<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->ParkCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled())
            return rb;
    return nullptr;
}

}  // namespace engine
