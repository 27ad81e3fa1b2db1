#pragma once
// What the physics world keeps for each collider and body: the settings and pose it last read from
// the scene, and the Bullet objects made from them. Internal to engine/physics.
//
// A Bullet object's user index says who owns it (kOwnerCollider: a collider's own object, static or
// a trigger; kOwnerBody: a body's btRigidBody) and its user pointer points at that proxy.
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"

namespace engine {

constexpr int kOwnerCollider = 1;
constexpr int kOwnerBody = 2;

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

inline Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The transforms from an object up to its root with their change counters: equal keys mean an
// unchanged world pose.
struct ChainKey {
    static constexpr int kDepth = 8;
    std::array<const Transform*, kDepth> links{};
    std::array<unsigned, kDepth> versions{};
    int depth = -1;

    static ChainKey Of(const Transform* t) {
        ChainKey k;
        k.depth = 0;
        for (; t; t = t->parent()) {
            if (k.depth == kDepth) {
                k.depth = kDepth + 1;  // too deep to keep: always reads as changed
                break;
            }
            k.links[static_cast<size_t>(k.depth)] = t;
            k.versions[static_cast<size_t>(k.depth)] = t->version();
            ++k.depth;
        }
        return k;
    }
    // Whether `t` and its parents are the ones recorded, with no change since.
    bool Matches(const Transform* t) const {
        if (depth > kDepth) return false;
        int i = 0;
        for (; t; t = t->parent(), ++i)
            if (i >= depth || links[static_cast<size_t>(i)] != t ||
                versions[static_cast<size_t>(i)] != t->version())
                return false;
        return i == depth;
    }
    bool SameLinks(const ChainKey& o) const {
        if (depth != o.depth || depth > kDepth) return false;
        for (int i = 0; i < depth; ++i)
            if (links[static_cast<size_t>(i)] != o.links[static_cast<size_t>(i)]) return false;
        return true;
    }
};

// The size settings of a collider, to notice changes.
struct ShapeSettings {
    ColliderShape kind = ColliderShape::Box;
    Vector3 center;
    Vector3 size;  // box: size; sphere: (radius, 0, 0); capsule: (radius, height, direction)
    bool isTrigger = false;

    // `kind` is the collider's shape(), which never changes for a collider.
    static ShapeSettings Of(const Collider& c) { return Of(c, c.shape()); }
    static ShapeSettings Of(const Collider& c, ColliderShape kind) {
        ShapeSettings s;
        s.kind = kind;
        s.isTrigger = c.isTrigger;
        switch (s.kind) {
            case ColliderShape::Box: {
                const auto& b = static_cast<const BoxCollider&>(c);
                s.center = b.center;
                s.size = b.size;
                break;
            }
            case ColliderShape::Sphere: {
                const auto& sp = static_cast<const SphereCollider&>(c);
                s.center = sp.center;
                s.size = {sp.radius, 0, 0};
                break;
            }
            case ColliderShape::Capsule: {
                const auto& cp = static_cast<const CapsuleCollider&>(c);
                s.center = cp.center;
                s.size = {cp.radius, cp.height, static_cast<float>(std::clamp<int>(cp.direction, 0, 2))};
                break;
            }
            case ColliderShape::Plane:
                break;
        }
        return s;
    }
    bool operator==(const ShapeSettings& o) const {
        return kind == o.kind && isTrigger == o.isTrigger && center.x == o.center.x &&
               center.y == o.center.y && center.z == o.center.z && size.x == o.size.x && size.y == o.size.y &&
               size.z == o.size.z;
    }
};

// A collider's material as last read: plain values, so keeping a copy writes no setting.
struct MaterialValues {
    float bounciness = 0.0f;
    float friction = 0.0f;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;

    static MaterialValues Of(const PhysicMaterial& m) {
        return {m.bounciness, m.friction, m.bounceCombine, m.frictionCombine};
    }
    bool operator==(const MaterialValues& o) const {
        return bounciness == o.bounciness && friction == o.friction && bounceCombine == o.bounceCombine &&
               frictionCombine == o.frictionCombine;
    }
};

struct BodyProxy;

struct ColliderProxy {
    Collider* collider = nullptr;  // null once the collider is gone
    uint32_t serial = 0;
    bool alive = true;
    // Disabled but kept, with its Bullet objects, for when it is enabled again (pooled ground).
    bool parked = false;
    bool parkingDone = false;
    bool inWorld = false;

    ShapeSettings settings;
    MaterialValues material;
    Vector3 scale = Vector3::one();
    ChainKey chain;

    // World shape for queries; the pose of the collider's object.
    WorldShape world;
    Vector3 objectPosition;
    Quaternion objectRotation;

    BodyProxy* body = nullptr;  // the body it moves with
    bool partOfBody = false;    // a solid collider in the body's shape
    int childIndex = -1;
    btTransform childTransform;  // in the body's frame, for compound bodies

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object when not part of a body
    bool shapeDirty = true;
    bool poseDirty = true;
    bool attachmentDirty = true;
    bool needsRead = true;       // settings not read since it was added or enabled
    bool queued = false;         // in PhysicsWorld::Impl::dirty
    btDbvtNode* leaf = nullptr;  // in the query tree, kept while parked
};

struct BodyProxy {
    Rigidbody* rb = nullptr;  // null once removed
    uint32_t serial = 0;
    bool alive = true;

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    std::vector<ColliderProxy*> parts;
    bool kinematic = false;
    bool rebuild = true;
    // Set for a body made of one convex collider at its centre.
    std::unique_ptr<btSphereShape> sweepShape;
    float sweepThreshold = 0.0f;

    ChainKey chain;
    Vector3 writtenPosition;
    Quaternion writtenRotation;
    unsigned versionAtIntegrate = 0;
};

inline BodyProxy* BodyOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kOwnerBody) return static_cast<BodyProxy*>(o->getUserPointer());
    return static_cast<ColliderProxy*>(o->getUserPointer())->body;
}

// Which collider of an object a contact belongs to (`childIndex`: the manifold point's index on
// that side, the child shape's for compound bodies).
inline ColliderProxy* ColliderOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kOwnerCollider) return static_cast<ColliderProxy*>(o->getUserPointer());
    auto* b = static_cast<BodyProxy*>(o->getUserPointer());
    if (b->parts.empty()) return nullptr;
    if (b->compound) {
        if (childIndex < 0 || childIndex >= static_cast<int>(b->parts.size())) return nullptr;
        return b->parts[static_cast<size_t>(childIndex)];
    }
    return b->parts.front();
}

inline bool IsTriggerObject(const btCollisionObject* o) {
    return o->getUserIndex() == kOwnerCollider &&
           static_cast<ColliderProxy*>(o->getUserPointer())->settings.isTrigger;
}

// Whether two objects are looked at together at all: triggers need a body on one side, solid
// contacts a dynamic body, and colliders of one body never meet each other.
inline bool WantsPair(const btCollisionObject* a, const btCollisionObject* b) {
    if (a->getUserIndex() == kOwnerBody && static_cast<BodyProxy*>(a->getUserPointer())->parts.empty())
        return false;
    if (b->getUserIndex() == kOwnerBody && static_cast<BodyProxy*>(b->getUserPointer())->parts.empty())
        return false;
    const BodyProxy* ba = BodyOf(a);
    const BodyProxy* bb = BodyOf(b);
    if (ba && ba == bb) return false;
    if (IsTriggerObject(a) || IsTriggerObject(b)) return ba || bb;
    return (ba && !ba->kinematic) || (bb && !bb->kinematic);
}

}  // namespace engine
