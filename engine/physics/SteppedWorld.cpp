// The parts of the step on our side of Bullet's pipeline (the order: SteppedWorld.h): which pairs
// Bullet looks at, how two materials combine, and velocities in before and out of the solver.
#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// The user index tells which proxy type the user pointer holds, so it must be checked before the
// cast. A body answers with the material of its first part, whichever part is touched, and with
// null when it has no parts.
const MaterialValues* MaterialOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kOwnerCollider)
        return &static_cast<ColliderProxy*>(o->getUserPointer())->material;
    auto* b = static_cast<BodyProxy*>(o->getUserPointer());
    return b->parts.empty() ? nullptr : &b->parts.front()->material;
}

}  // namespace

btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    const MaterialValues* ma = MaterialOf(a);
    const MaterialValues* mb = MaterialOf(b);
    // Without a material on both sides the contact gets no bounce.
    if (!ma || !mb) return 0;
    return PhysicMaterial::Combine(ma->bounciness, ma->bounceCombine, mb->bounciness, mb->bounceCombine);
}

btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const MaterialValues* ma = MaterialOf(a);
    const MaterialValues* mb = MaterialOf(b);
    if (!ma || !mb) return 0;
    return PhysicMaterial::Combine(ma->friction, ma->frictionCombine, mb->friction, mb->frictionCombine);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    return WantsPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                     static_cast<const btCollisionObject*>(p1->m_clientObject));
}

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    return WantsPair(a, b);
}

void PhysicsWorld::Impl::IntegrateVelocities(float dt, const Vector3& gravity) {
    for (auto& owned : bodies) {
        BodyProxy& b = *owned;
        Rigidbody& rb = *b.rb;
        if (b.kinematic) {
            // Dropped, not kept: a force gathered before the body turned kinematic must not act
            // when it becomes dynamic again.
            rb.pendingAcceleration_ = Vector3::zero();
            continue;
        }
        Vector3 v = rb.velocity_;
        if (rb.useGravity_) v += gravity * dt;
        v += rb.pendingAcceleration_ * dt;
        rb.pendingAcceleration_ = Vector3::zero();
        // The clamp stops strong drag from reversing the motion: drag 60 at a dt of 0.02 gives 1 -
        // 1.2 = -0.2, which becomes 0. Drag comes after gravity and forces, so it also slows what
        // this step just added.
        v *= std::max(0.0f, 1.0f - rb.drag_ * dt);
        Vector3 w = rb.angularVelocity_ * std::max(0.0f, 1.0f - rb.angularDrag_ * dt);
        // Frozen axes are cleared last, so neither gravity nor a force can leave speed on them.
        const int cons = rb.constraints_;
        if (cons & FreezePositionX) v.x = 0;
        if (cons & FreezePositionY) v.y = 0;
        if (cons & FreezePositionZ) v.z = 0;
        if (cons & FreezeRotationX) w.x = 0;
        if (cons & FreezeRotationY) w.y = 0;
        if (cons & FreezeRotationZ) w.z = 0;
        // Written directly and not through SetVelocity, because velocityVersion_ must count only
        // changes made by game code.
        rb.velocity_ = v;
        rb.angularVelocity_ = w;
        b.body->setLinearVelocity(ToBt(v));
        b.body->setAngularVelocity(ToBt(w));
    }
}

// Copies velocities as they stand, without IntegrateVelocities, so gravity and drag are not
// applied twice in one step.
void PhysicsWorld::Impl::PushVelocities() {
    for (auto& owned : bodies) {
        BodyProxy& b = *owned;
        if (b.kinematic || !b.body) continue;
        b.body->setLinearVelocity(ToBt(b.rb->velocity_));
        b.body->setAngularVelocity(ToBt(b.rb->angularVelocity_));
    }
}

}  // namespace engine
