// Moving bodies to the end of a step, with our own sweep in place of Bullet's continuous collision
// (switched off, m_useContinuous). Bullet's clamps a fast body at the first surface it would pass,
// but a sweep makes no contact, so the triggers a body flies through within one step (coins,
// boosters) would never be reported. Here a fast body whose one collider sits at its centre (the ball) is
// swept as a sphere a little smaller than its shape: it stops at the first solid surface it moves
// into (surfaces it moves away from or along are passed, so it never sticks to the ground it rolls
// on), and every trigger met before that point becomes a trigger pair of the next step's events.
#include <algorithm>
#include <array>
#include <utility>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

constexpr int kMaxSweptTriggers = 16;

// Closest solid surface along a body's sweep, plus the triggers met before it.
struct SweepCallback : public btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self = nullptr;
    const BodyProxy* selfBody = nullptr;
    btVector3 motion;
    const btCollisionObject* hitObject = nullptr;
    int triggerCount = 0;
    std::array<std::pair<const btCollisionObject*, btScalar>, kMaxSweptTriggers> triggers{};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != self && WantsPair(self, other);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* other = r.m_hitCollisionObject;
        if (IsTriggerObject(other)) {
            for (int i = 0; i < triggerCount; ++i)
                if (triggers[static_cast<size_t>(i)].first == other) {
                    triggers[static_cast<size_t>(i)].second =
                        std::min(triggers[static_cast<size_t>(i)].second, r.m_hitFraction);
                    return m_closestHitFraction;
                }
            if (triggerCount < kMaxSweptTriggers)
                triggers[static_cast<size_t>(triggerCount++)] = {other, r.m_hitFraction};
            return m_closestHitFraction;
        }
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : other->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Moving away from the surface or along it: not a hit.
        if (n.dot(motion) >= 0) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hitObject = other;
        return r.m_hitFraction;
    }
};

}  // namespace

void PhysicsWorld::Impl::Integrate(btScalar dt) {
    for (auto& owned : bodies) {
        BodyProxy& b = *owned;
        btRigidBody* body = b.body.get();
        if (!body || b.kinematic) continue;
        btTransform predicted;
        body->predictIntegratedTransform(dt, predicted);
        const btVector3 from = body->getWorldTransform().getOrigin();
        const btVector3 motion = predicted.getOrigin() - from;
        if (b.sweepShape && motion.length2() > b.sweepThreshold * b.sweepThreshold) {
            SweepCallback cb;
            cb.self = body;
            cb.selfBody = &b;
            cb.motion = motion;
            btTransform to = predicted;
            to.setBasis(body->getWorldTransform().getBasis());
            world.convexSweepTest(b.sweepShape.get(), body->getWorldTransform(), to, cb);
            const btScalar reach = cb.hitObject ? cb.m_closestHitFraction : btScalar(1);
            for (int i = 0; i < cb.triggerCount; ++i) {
                const auto& [object, fraction] = cb.triggers[static_cast<size_t>(i)];
                if (fraction > reach) continue;
                ColliderProxy* t = static_cast<ColliderProxy*>(object->getUserPointer());
                ColliderProxy* self = b.parts.front();
                ContactPair p;
                p.trigger = true;
                p.a = self->serial < t->serial ? self : t;
                p.b = self->serial < t->serial ? t : self;
                swept.push_back(p);
            }
            if (cb.hitObject) {
                // Stop where it touches; the contact is found, reported and resolved next step.
                body->predictIntegratedTransform(dt * cb.m_closestHitFraction, predicted);
            }
        }
        body->proceedToTransform(predicted);
    }
}

}  // namespace engine
