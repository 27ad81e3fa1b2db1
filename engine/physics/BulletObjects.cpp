// Proxies to Bullet: colliders taken out when removed, attached to the body they move with, given
// shapes and objects; bodies built from their colliders and kept at their transforms; and after the
// step, body poses and velocities written back to the scene.
#include <algorithm>
#include <memory>

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Fast bodies are swept as a sphere this much smaller than the largest sphere inside their shape,
// so a body rolling over the seam between two flush boxes does not catch on the second box's edge;
// the body may end a sweep up to the difference deep in what it hit, and the contact pushes it out.
constexpr float kSweptSphereFraction = 0.8f;
}  // namespace

// Runs first in Apply so the later passes find no dead proxies. Dead entries leave the dirty list
// before anything is freed, because that list holds plain pointers to proxies which are emptied
// and reused further down.
void PhysicsWorld::Impl::RemoveDead() {
    if (!removalsPending) return;
    removalsPending = false;
    followedStale = true;
    dirty.erase(std::remove_if(dirty.begin(), dirty.end(),
                               [](ColliderProxy* c) {
                                   if (c->alive) return false;
                                   c->queued = false;
                                   return true;
                               }),
                dirty.end());
    for (size_t i = 0; i < colliders.size();) {
        ColliderProxy& c = *colliders[i];
        // A parked collider is not alive but keeps its slot: the first pass takes it out of Bullet
        // and sets parkingDone, and later passes step over it. The index advances only when the
        // entry stays, since an erase moves the next one into place.
        if (c.alive || (c.parked && c.parkingDone)) {
            ++i;
            continue;
        }
        TakeOut(c);
        // The Bullet body may hold this collider's shape, directly or inside a compound, so it has
        // to leave the world before the shape can be freed. The rebuild flag makes Apply create it
        // again from the parts that remain.
        if (c.body) {
            c.body->rebuild = true;
            if (c.body->body) {
                world.removeRigidBody(c.body->body.get());
                c.body->body.reset();
            }
        }
        ForgetPairsOf(&c);
        if (c.parked) {
            c.parkingDone = true;
            ++i;
            continue;
        }
        if (c.leaf) queryTree.remove(c.leaf);
        ++queryChanges;
        unbounded.erase(std::remove(unbounded.begin(), unbounded.end(), &c), unbounded.end());
        // Ended as a deleted one would be (its Bullet objects freed), and made new for the next.
        std::destroy_at(&c);
        std::construct_at(&c);
        // The proxy object is handed on to the spare list and the emptied slot erased. Everything
        // that pointed at it (body, pairs, query leaf, dirty list) must have been cleared by now,
        // or it would soon point at another collider's proxy.
        spareColliders.push_back(std::move(colliders[i]));
        colliders.erase(colliders.begin() + static_cast<long>(i));
    }
    for (size_t i = 0; i < bodies.size();) {
        BodyProxy& b = *bodies[i];
        if (b.alive) {
            ++i;
            continue;
        }
        if (b.body) world.removeRigidBody(b.body.get());
        // Colliders outlive their body here. Each loses its pointer before the proxy is erased and
        // is marked for a new search, and bodiesChanged then makes ResolveAttachments look at all
        // colliders rather than just the queued ones.
        for (auto& c : colliders)
            if (c->body == &b) {
                c->body = nullptr;
                c->attachmentDirty = true;
                if (c->alive) Queue(*c);
            }
        bodies.erase(bodies.begin() + static_cast<long>(i));
        bodiesChanged = true;
    }
}

// Keeps the Bullet object, so PlaceObject can add it again later; calling it twice is harmless
// because of inWorld. DropObject also frees the object, which is needed when its flags or its
// shape must change.
void PhysicsWorld::Impl::TakeOut(ColliderProxy& c) {
    if (!c.inWorld) return;
    world.removeCollisionObject(c.object.get());
    c.inWorld = false;
}

void PhysicsWorld::Impl::DropObject(ColliderProxy& c) {
    TakeOut(c);
    c.object.reset();
}

// Finds the body each collider moves with. Normally only queued colliders with attachmentDirty are
// looked at, but when a body came or went all of them are, since a new Rigidbody can claim
// colliders far below it. The count is fixed up front and elements are reached by index, so a
// Queue call that grows the dirty list does not disturb the loop.
void PhysicsWorld::Impl::ResolveAttachments() {
    const bool all = bodiesChanged;
    const size_t count = all ? colliders.size() : dirty.size();
    for (size_t i = 0; i < count; ++i) {
        ColliderProxy& c = all ? *colliders[i] : *dirty[i];
        if (!c.alive || !(c.attachmentDirty || all)) continue;
        c.attachmentDirty = false;
        followedStale = true;
        BodyProxy* found = nullptr;
        // The nearest Rigidbody with a live proxy wins; one without is passed over and the search
        // goes on upwards.
        for (Transform* t = c.collider->transform(); t && !found; t = t->parent())
            if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
                rb && rb->proxy_ && rb->proxy_->alive)
                found = rb->proxy_;
        // A static collider moves only with its transform chain: watch it.
        if (!found)
            for (Transform* t = c.collider->transform(); t; t = t->parent()) t->Watch();
        // A trigger on a body is attached but not a part: found is set and part is false, so it
        // keeps its own collision object, which PlaceObject makes kinematic. A solid collider
        // becomes part of the body's shape and has no object of its own.
        const bool part = found && !c.settings.isTrigger;
        if (found == c.body && part == c.partOfBody) continue;
        Queue(c);
        // Both the body left and the body joined must rebuild, because RebuildBody collects its
        // parts by asking which colliders point at it.
        if (c.body) c.body->rebuild = true;
        if (found) found->rebuild = true;
        // Leaving or joining a body changes what kind of Bullet object the collider needs.
        DropObject(c);
        c.body = found;
        c.partOfBody = part;
        c.poseDirty = true;
    }
    bodiesChanged = false;
}

// Replaces the shape, which frees the old one, so no Bullet object or body may still be using it.
// Apply sees to that by dropping both first.
void PhysicsWorld::Impl::BuildShape(ColliderProxy& c) {
    const WorldShape& w = c.world;
    switch (w.kind) {
        case ColliderShape::Box: {
            const btVector3 half = ToBt(w.halfExtents);
            auto box = std::make_unique<btBoxShape>(half);
            // The margin is a quarter of the smallest half extent, at most 0.04: half extents of
            // 0.5 give min(0.04, 0.125) = 0.04, while a plate with a half extent of 0.02 gets
            // 0.005. The floor of 1e-4 keeps the margin above zero for a flat box.
            const float smallest =
                std::max(1e-4f, std::min({w.halfExtents.x, w.halfExtents.y, w.halfExtents.z}));
            // The margin lies inside the extents; thin boxes get a thinner one.
            box->setMargin(std::min(0.04f, smallest * 0.25f));
            c.shape = std::move(box);
            break;
        }
        case ColliderShape::Sphere:
            c.shape = std::make_unique<btSphereShape>(std::max(w.radius, 1e-4f));
            break;
        case ColliderShape::Capsule: {
            const float r = std::max(w.radius, 1e-4f);
            // Bullet's capsule height leaves out the end caps. With halfLength 0.5 and radius 0.5,
            // h is 1 and the whole capsule is 2 long.
            const float h = w.halfLength * 2.0f;
            if (w.axis == 0)
                c.shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (w.axis == 2)
                c.shape = std::make_unique<btCapsuleShapeZ>(r, h);
            else
                c.shape = std::make_unique<btCapsuleShape>(r, h);
            break;
        }
        case ColliderShape::Plane:
            // Through the object's origin, along its up axis; the object's pose places it.
            c.shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), btScalar(0));
            break;
    }
    c.shapeDirty = false;
}

// Needs a built shape. Parts of a body never get here from Apply, so a collider with a body at
// this point is a trigger riding on it: kinematic and kept awake, where one without a body is
// static.
void PhysicsWorld::Impl::PlaceObject(ColliderProxy& c) {
    btTransform t(ToBt(c.world.rotation), ToBt(c.world.position));
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserPointer(&c);
        c.object->setUserIndex(kOwnerCollider);
        int flags = c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.settings.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object->setCollisionFlags(flags);
        // Static objects sleep, as Bullet's own static bodies do: their bounds change only when
        // they are moved, and then we update them.
        c.object->setActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        c.object->setCollisionShape(c.shape.get());
        c.object->setFriction(c.material.friction);
        c.object->setRestitution(c.material.bounciness);
    }
    // The pose is set before the object is added because Bullet computes its bounds on adding. An
    // object already in the world has its bounds refreshed by hand instead.
    if (!c.inWorld) {
        c.object->setWorldTransform(t);
        c.object->setInterpolationWorldTransform(t);
        world.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
        c.inWorld = true;
    } else {
        c.object->setWorldTransform(t);
        c.object->setInterpolationWorldTransform(t);
        world.updateSingleAabb(c.object.get());
    }
    c.poseDirty = false;
}

// Makes the Bullet body anew from the component, its transform and the colliders attached to it.
// The old body goes first, as it points at the compound released next; the colliders' shapes must
// already be up to date.
void PhysicsWorld::Impl::RebuildBody(BodyProxy& b) {
    if (b.body) {
        world.removeRigidBody(b.body.get());
        b.body.reset();
    }
    b.compound.reset();
    b.parts.clear();
    for (auto& c : colliders)
        if (c->alive && c->body == &b && c->partOfBody) b.parts.push_back(c.get());
    const Rigidbody& rb = *b.rb;
    b.kinematic = rb.isKinematic_;
    const Transform* t = rb.transform();
    const Vector3 pos = t->position();
    const Quaternion rot = t->rotation();
    const btTransform bodyPose(ToBt(rot), ToBt(pos));

    btCollisionShape* shape = nullptr;
    b.sweepShape.reset();
    // A lone collider can lend its shape to the body only when both share one origin. With a
    // centre of (0, 1, 0) the shape would sit one unit off, so that case goes through a compound,
    // as does a collider on a child object.
    const bool direct = b.parts.size() == 1 && b.parts[0]->collider->gameObject() == rb.gameObject() &&
                        b.parts[0]->settings.center.sqrMagnitude() == 0.0f;
    // Bullet needs some shape even for a body without colliders. The tiny sphere gets no inertia
    // and, by the flag set below, no contact response, so it pushes nothing.
    if (b.parts.empty()) {
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.01f);
        shape = b.placeholder.get();
    } else if (direct) {
        shape = b.parts[0]->shape.get();
        const WorldShape& w = b.parts[0]->world;
        // For half extents (0.5, 0.3, 0.5) inner is 0.3, the swept sphere has radius 0.24 and the
        // threshold is 0.15. Bodies with a compound or the placeholder get no sweep shape.
        const float inner = w.kind == ColliderShape::Box
                                ? std::min({w.halfExtents.x, w.halfExtents.y, w.halfExtents.z})
                                : w.radius;
        b.sweepShape = std::make_unique<btSphereShape>(std::max(inner * kSweptSphereFraction, 1e-4f));
        // Moving further than a quarter of its size in a step is fast.
        b.sweepThreshold = 0.5f * inner;
    } else {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
        const btTransform inv = bodyPose.inverse();
        for (size_t i = 0; i < b.parts.size(); ++i) {
            ColliderProxy& c = *b.parts[i];
            c.childIndex = static_cast<int>(i);
            // The collider's pose as seen from the body: with an unrotated body at (0, 2, 0) and a
            // collider at (1, 2, 0), the child sits at (1, 0, 0). Apply compares later poses with
            // this one to notice a collider moved within the body.
            c.childTransform = inv * btTransform(ToBt(c.world.rotation), ToBt(c.world.position));
            b.compound->addChildShape(c.childTransform, c.shape.get());
        }
        shape = b.compound.get();
    }

    // Bullet takes zero mass as immovable by forces, which a kinematic body must be. There is no
    // motion state either: poses go in through SyncBodyPose and come out through WriteBack.
    const float mass = b.kinematic ? 0.0f : rb.mass_;
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f && !b.parts.empty()) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = bodyPose;
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    // A Bullet body has one friction and one restitution, so the first part, in the order of the
    // collider list, decides for the whole body.
    if (!b.parts.empty()) {
        info.m_friction = b.parts[0]->material.friction;
        info.m_restitution = b.parts[0]->material.bounciness;
    }
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kOwnerBody);
    int flags = b.body->getCollisionFlags();
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.parts.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.body->setCollisionFlags(flags);
    // Must be set before the body is added, since adding it would otherwise give it the world's
    // gravity.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->setGravity(btVector3(0, 0, 0));
    b.body->setActivationState(DISABLE_DEACTIVATION);
    const int cons = rb.constraints_;
    // A factor of 0 keeps forces and contacts from changing the velocity along that world axis:
    // FreezePositionY alone gives (1, 0, 1).
    b.body->setLinearFactor(btVector3(cons & FreezePositionX ? 0 : 1, cons & FreezePositionY ? 0 : 1,
                                      cons & FreezePositionZ ? 0 : 1));
    b.body->setAngularFactor(btVector3(cons & FreezeRotationX ? 0 : 1, cons & FreezeRotationY ? 0 : 1,
                                       cons & FreezeRotationZ ? 0 : 1));
    // The velocities come from the component, so a body rebuilt in mid-flight keeps moving.
    if (!b.kinematic) {
        b.body->setLinearVelocity(ToBt(rb.velocity_));
        b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Remembers the pose the body was built at, so the next SyncBodyPose reacts only to later
    // changes of the transform.
    b.chain = ChainKey::Of(t);
    b.writtenPosition = pos;
    b.writtenRotation = rot;
    b.rebuild = false;
    b.rb->settingsDirty_ = false;
}

// Carries changes made to the transform, and pending kinematic moves, into Bullet. When nothing
// changed, the pose Bullet holds is left alone.
void PhysicsWorld::Impl::SyncBodyPose(BodyProxy& b, float dt) {
    Rigidbody& rb = *b.rb;
    const Transform* t = rb.transform();
    btTransform pose = b.body->getWorldTransform();
    bool changed = false;
    if (!b.chain.Matches(t)) {
        const ChainKey key = ChainKey::Of(t);
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        // The chain differing says only that something on the way up changed. Position and
        // rotation are each compared with the last written value, so turning an object from code
        // leaves the origin Bullet has.
        if (!(p.x == b.writtenPosition.x && p.y == b.writtenPosition.y && p.z == b.writtenPosition.z)) {
            pose.setOrigin(ToBt(p));
            changed = true;
        }
        if (!(q.x == b.writtenRotation.x && q.y == b.writtenRotation.y && q.z == b.writtenRotation.z &&
              q.w == b.writtenRotation.w)) {
            pose.setRotation(ToBt(q));
            changed = true;
        }
        b.chain = key;
        b.writtenPosition = p;
        b.writtenRotation = q;
    }
    if (b.kinematic) {
        btVector3 moveVelocity(0, 0, 0);
        // Measured from the pose after any transform change above. A target 0.1 away with dt 0.02
        // gives a velocity of 5; with dt 0 the body is placed there with no velocity. Clearing the
        // flag makes each target count once.
        if (rb.hasMoveTarget_) {
            const btVector3 target = ToBt(rb.moveTarget_);
            if (dt > 0.0f) moveVelocity = (target - pose.getOrigin()) / dt;
            pose.setOrigin(target);
            rb.hasMoveTarget_ = false;
            changed = true;
        }
        if (rb.hasRotationTarget_) {
            pose.setRotation(ToBt(rb.rotationTarget_));
            rb.hasRotationTarget_ = false;
            changed = true;
        }
        // Only a MovePosition gives the body a velocity that pushes what it meets.
        if (changed) b.body->setLinearVelocity(moveVelocity);
    }
    if (changed) {
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        world.updateSingleAabb(b.body.get());
    }
}

// Brings Bullet in line with the scene. The order matters: attachments must be settled before
// shapes are built, because a changed shape has to reach the body that holds it. dt serves only to
// turn kinematic moves into velocities.
void PhysicsWorld::Impl::Apply(float dt) {
    RemoveDead();
    ResolveAttachments();
    // Shapes first (bodies hold them), then bodies, then standalone objects.
    for (ColliderProxy* queued : dirty) {
        ColliderProxy& c = *queued;
        if (!c.alive || !c.shapeDirty) continue;
        if (c.body) {
            c.body->rebuild = true;
            // Building the new shape frees the old one, which this body may still hold, so the
            // body goes now and is made again in the next loop.
            if (c.body->body) {
                world.removeRigidBody(c.body->body.get());
                c.body->body.reset();
            }
        }
        DropObject(c);
        BuildShape(c);
        c.poseDirty = true;
    }
    for (auto& owned : bodies) {
        BodyProxy& b = *owned;
        if (b.rb->settingsDirty_ || b.rb->isKinematic_ != b.kinematic) b.rebuild = true;
        // A compound body rebuilds when one of its colliders moved within it.
        if (!b.rebuild && b.compound && b.body) {
            const btTransform inv = b.body->getWorldTransform().inverse();
            for (ColliderProxy* c : b.parts)
                if (c->poseDirty && c->collider->gameObject() != b.rb->gameObject()) {
                    // The first limit is a squared length, so 1e-8 means a distance of 0.0001: a
                    // shift of 0.00005 is ignored and one of 0.001 rebuilds the body. The angle
                    // limit is in radians.
                    const btTransform rel =
                        inv * btTransform(ToBt(c->world.rotation), ToBt(c->world.position));
                    // Rounding in the transform chain moves nothing; a real move is bigger.
                    if ((rel.getOrigin() - c->childTransform.getOrigin()).length2() > 1e-8f ||
                        rel.getRotation().angleShortestPath(c->childTransform.getRotation()) > 1e-4f)
                        b.rebuild = true;
                }
        }
        if (b.rebuild)
            RebuildBody(b);
        else
            SyncBodyPose(b, dt);
    }
    for (ColliderProxy* queued : dirty) {
        ColliderProxy& c = *queued;
        c.queued = false;
        if (!c.alive) continue;
        // Parts have no object to place; their pose is already in the body's shape.
        if (c.partOfBody) {
            c.poseDirty = false;
            continue;
        }
        if (!c.inWorld || c.poseDirty) PlaceObject(c);
    }
    dirty.clear();
    if (followedStale) RebuildFollowed();
}

// Copies the result of the step to the components. Velocities go straight into the fields without
// touching velocityVersion_, so DeliverEvents does not mistake them for a velocity set by a
// callback.
void PhysicsWorld::Impl::WriteBack() {
    for (auto& owned : bodies) {
        BodyProxy& b = *owned;
        if (!b.body) continue;
        Rigidbody& rb = *b.rb;
        const btTransform& pose = b.body->getWorldTransform();
        if (!b.kinematic) {
            rb.velocity_ = FromBt(b.body->getLinearVelocity());
            rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
        } else {
            // A kinematic move lasts one step.
            b.body->setLinearVelocity(btVector3(0, 0, 0));
        }
        Transform* t = rb.transform();
        const Vector3 p = FromBt(pose.getOrigin());
        const Quaternion q = FromBt(pose.getRotation());
        if (!(p == t->position()) || !(q == t->rotation()) || !b.kinematic) t->SetPositionAndRotation(p, q);
        // Recorded after the write, so our own change does not look like someone else's at the
        // next sync. The values are read back from the transform because going through a parent
        // can round them, and SyncBodyPose compares exactly.
        b.chain = ChainKey::Of(t);
        b.writtenPosition = t->position();
        b.writtenRotation = t->rotation();
    }
}

}  // namespace engine
