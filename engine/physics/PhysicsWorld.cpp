#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/InternalEdges.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

std::atomic<long> g_bulletAllocations{0};

void* CountedAlloc(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountedFree(void* p) { std::free(p); }

constexpr int kOwnerCollider = 1;
constexpr int kOwnerBody = 2;
// Fast bodies are swept as a sphere this much smaller than the largest sphere inside their shape,
// so a body rolling over the seam between two flush boxes does not catch on the second box's edge;
// the body may end a sweep up to the difference deep in what it hit, and the contact pushes it out.
constexpr float kSweptSphereFraction = 0.8f;
constexpr int kMaxSweptTriggers = 16;
// Query-tree bounds are this much larger than the shape's, so rounding in the tree's ray test never
// leaves out a collider the exact test would hit.
constexpr float kQueryMargin = 0.05f;

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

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
            if (i >= depth || links[static_cast<size_t>(i)] != t || versions[static_cast<size_t>(i)] != t->version())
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
                s.size = {cp.radius, cp.height, static_cast<float>(std::clamp(cp.direction, 0, 2))};
                break;
            }
            case ColliderShape::Plane:
                break;
        }
        return s;
    }
    bool operator==(const ShapeSettings& o) const {
        return kind == o.kind && isTrigger == o.isTrigger && center.x == o.center.x && center.y == o.center.y &&
               center.z == o.center.z && size.x == o.size.x && size.y == o.size.y && size.z == o.size.z;
    }
};

bool SameMaterial(const PhysicMaterial& a, const PhysicMaterial& b) {
    return a.bounciness == b.bounciness && a.friction == b.friction && a.bounceCombine == b.bounceCombine &&
           a.frictionCombine == b.frictionCombine;
}

}  // namespace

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
    PhysicMaterial material;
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
    bool needsRead = true;  // settings not read since it was added or enabled
    bool queued = false;    // in Impl::dirty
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

namespace {

// A pair of colliders in touch, lower serial first.
struct Pair {
    ColliderProxy* a = nullptr;
    ColliderProxy* b = nullptr;
    bool trigger = false;
    int manifoldCount = 0;
    std::array<btPersistentManifold*, 4> manifolds{};

    bool operator<(const Pair& o) const {
        if (a->serial != o.a->serial) return a->serial < o.a->serial;
        return b->serial < o.b->serial;
    }
    bool SameAs(const Pair& o) const { return a == o.a && b == o.b; }
};

enum class EventKind { Enter, Stay, Exit, TriggerEnter, TriggerExit };

struct Event {
    EventKind kind;
    Pair pair;
};

BodyProxy* BodyOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kOwnerBody) return static_cast<BodyProxy*>(o->getUserPointer());
    return static_cast<ColliderProxy*>(o->getUserPointer())->body;
}

// Which collider of an object a contact belongs to.
ColliderProxy* ColliderOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kOwnerCollider) return static_cast<ColliderProxy*>(o->getUserPointer());
    auto* b = static_cast<BodyProxy*>(o->getUserPointer());
    if (b->parts.empty()) return nullptr;
    if (b->compound) {
        if (childIndex < 0 || childIndex >= static_cast<int>(b->parts.size())) return nullptr;
        return b->parts[static_cast<size_t>(childIndex)];
    }
    return b->parts.front();
}

bool IsTriggerObject(const btCollisionObject* o) {
    return o->getUserIndex() == kOwnerCollider && static_cast<ColliderProxy*>(o->getUserPointer())->settings.isTrigger;
}

// Whether two objects are looked at together at all: triggers need a body on one side, solid
// contacts a dynamic body, and colliders of one body never meet each other.
bool WantsPair(const btCollisionObject* a, const btCollisionObject* b) {
    if (a->getUserIndex() == kOwnerBody && static_cast<BodyProxy*>(a->getUserPointer())->parts.empty()) return false;
    if (b->getUserIndex() == kOwnerBody && static_cast<BodyProxy*>(b->getUserPointer())->parts.empty()) return false;
    const BodyProxy* ba = BodyOf(a);
    const BodyProxy* bb = BodyOf(b);
    if (ba && ba == bb) return false;
    if (IsTriggerObject(a) || IsTriggerObject(b)) return ba || bb;
    return (ba && !ba->kinematic) || (bb && !bb->kinematic);
}

const PhysicMaterial* MaterialOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kOwnerCollider) return &static_cast<ColliderProxy*>(o->getUserPointer())->material;
    auto* b = static_cast<BodyProxy*>(o->getUserPointer());
    return b->parts.empty() ? nullptr : &b->parts.front()->material;
}

btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    const PhysicMaterial* ma = MaterialOf(a);
    const PhysicMaterial* mb = MaterialOf(b);
    if (!ma || !mb) return 0;
    return PhysicMaterial::Combine(ma->bounciness, ma->bounceCombine, mb->bounciness, mb->bounceCombine);
}

btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const PhysicMaterial* ma = MaterialOf(a);
    const PhysicMaterial* mb = MaterialOf(b);
    if (!ma || !mb) return 0;
    return PhysicMaterial::Combine(ma->friction, ma->frictionCombine, mb->friction, mb->frictionCombine);
}

class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return WantsPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                         static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override { return WantsPair(a, b); }
};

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
            if (triggerCount < kMaxSweptTriggers) triggers[static_cast<size_t>(triggerCount++)] = {other, r.m_hitFraction};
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

// Moves the bodies at the end of a step (our sweeps replace Bullet's motion clamping).
class Integrator {
public:
    virtual ~Integrator() = default;
    virtual void Integrate(btScalar dt) = 0;
};

// Bullet's world, stepped in two halves so contact-begin callbacks can run between finding
// contacts and resolving them.
class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    SteppedWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                 Integrator& owner)
        : btDiscreteDynamicsWorld(d, b, s, c), owner_(owner) {}

    void DetectContacts(btScalar dt) {
        btDispatcherInfo& info = getDispatchInfo();
        info.m_timeStep = dt;
        info.m_stepCount = 0;
        performDiscreteCollisionDetection();
    }

    void ResolveAndMove(btScalar dt) {
        calculateSimulationIslands();
        getSolverInfo().m_timeStep = dt;
        solveConstraints(getSolverInfo());
        integrateTransforms(dt);
    }

protected:
    void integrateTransforms(btScalar dt) override { owner_.Integrate(dt); }

private:
    Integrator& owner_;
};

struct PhysicsWorld::Impl : Integrator {
    PairFilter filter;
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SteppedWorld world{&dispatcher, &broadphase, &solver, &configuration, *this};

    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    uint32_t nextSerial = 1;
    bool removalsPending = false;
    bool bodiesChanged = true;
    bool inCallbacks = false;

    std::vector<Pair> previous;
    std::vector<Pair> current;
    std::vector<Pair> swept;  // triggers flown through during the last step
    std::vector<Event> events;

    // What changed, so a refresh looks only there: proxies with work for Apply, the colliders whose
    // pose is looked at on every refresh (on a body, or too deep to watch), and the count of watched
    // transform changes last seen (static colliders watch their transform chains).
    std::vector<ColliderProxy*> dirty;
    std::vector<ColliderProxy*> followed;
    bool followedStale = true;
    unsigned seenChanges = 0;
    bool scanPoses = true;

    // Every collider's world bounds, for ray queries.
    btDbvt queryTree;
    btAlignedObjectArray<const btDbvtNode*> rayStack;
    std::vector<ColliderProxy*> unbounded;  // endless shapes, outside the tree
    std::vector<ColliderProxy*> candidates;

    Impl() {
        // One fixed contact distance for every shape, so small bodies report contacts as reliably
        // as big ones.
        dispatcher.setDispatcherFlags(0);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, 0, 0));
        world.setForceUpdateAllAabbs(false);
        world.getDispatchInfo().m_useContinuous = false;
        gCalculateCombinedRestitutionCallback = &CombineRestitution;
        gCalculateCombinedFrictionCallback = &CombineFriction;
        previous.reserve(64);
        current.reserve(64);
        swept.reserve(16);
        events.reserve(64);
        dirty.reserve(256);
        followed.reserve(16);
        candidates.reserve(64);
    }

    ~Impl() override {
        for (auto& b : bodies)
            if (b->body) world.removeRigidBody(b->body.get());
        for (auto& c : colliders)
            if (c->inWorld) world.removeCollisionObject(c->object.get());
    }

    void Integrate(btScalar dt) override;

    // Scene to proxies; touches no Bullet state, so queries may call it at any time. Settings
    // (shape, trigger, material, layer) of colliders already read are looked at only when asked.
    void Refresh(bool readSettings);
    bool RefreshSettings(ColliderProxy& p);
    void RefreshPose(ColliderProxy& p, bool reshaped);
    void Queue(ColliderProxy& p);
    void RebuildFollowed();
    // The colliders whose query bounds the ray meets, in the order they were added.
    void CollectRayCandidates(const Ray& ray, float maxDistance);
    // Proxies to Bullet: removals, attachment, shapes, bodies, moved objects.
    void Apply(float dt);

    void RemoveDead();
    void TakeOut(ColliderProxy& c);
    void DropObject(ColliderProxy& c);
    void ResolveAttachments();
    void BuildShape(ColliderProxy& c);
    void RebuildBody(BodyProxy& b);
    void PlaceObject(ColliderProxy& c);
    void SyncBodyPose(BodyProxy& b, float dt);
    void ForgetPairsOf(const ColliderProxy* c);

    void IntegrateVelocities(float dt, const Vector3& gravity);
    void GatherPairs();
    void BuildEvents();
    void DeliverEvents();
    void PushVelocities();
    void WriteBack();
};

// --- scene to proxies ----------------------------------------------------------------------------

void PhysicsWorld::Impl::Queue(ColliderProxy& p) {
    if (p.queued) return;
    p.queued = true;
    dirty.push_back(&p);
}

void PhysicsWorld::Impl::Refresh(bool readSettings) {
    const unsigned changes = Transform::watchedChanges();
    const bool scan = scanPoses || changes != seenChanges;
    seenChanges = changes;
    scanPoses = false;
    if (scan || readSettings)
        for (auto& owned : colliders) {
            ColliderProxy& p = *owned;
            if (!p.alive) continue;
            const bool reshaped = (readSettings || p.needsRead) && RefreshSettings(p);
            if (scan || reshaped) RefreshPose(p, reshaped);
        }
    for (ColliderProxy* p : followed)
        if (p->alive) RefreshPose(*p, false);
    // New, re-enabled or re-parented colliders are followed until their attachment is resolved.
    for (size_t i = 0; i < dirty.size(); ++i) {
        ColliderProxy& p = *dirty[i];
        if (!p.alive || !p.attachmentDirty) continue;
        RefreshPose(p, p.needsRead && RefreshSettings(p));
    }
}

bool PhysicsWorld::Impl::RefreshSettings(ColliderProxy& p) {
    const Collider& c = *p.collider;
    p.needsRead = false;
    if (!SameMaterial(c.material, p.material)) {
        p.material = c.material;
        if (p.object) {
            p.object->setFriction(p.material.friction);
            p.object->setRestitution(p.material.bounciness);
        }
    }
    const ShapeSettings s = ShapeSettings::Of(c, p.settings.kind);
    if (s == p.settings) return false;
    if (s.isTrigger != p.settings.isTrigger) p.attachmentDirty = true;
    p.settings = s;
    p.shapeDirty = true;
    Queue(p);
    return true;
}

void PhysicsWorld::Impl::RefreshPose(ColliderProxy& p, bool reshaped) {
    const Transform* t = p.collider->transform();
    const bool moved = !p.chain.Matches(t);
    if (moved) {
        const ChainKey key = ChainKey::Of(t);
        if (!key.SameLinks(p.chain)) p.attachmentDirty = true;
        p.chain = key;
        p.objectPosition = t->position();
        p.objectRotation = t->rotation();
        const Vector3 scale = Abs(t->lossyScale());
        if (!(scale.x == p.scale.x && scale.y == p.scale.y && scale.z == p.scale.z)) {
            p.scale = scale;
            p.shapeDirty = true;
            reshaped = true;
        }
        p.poseDirty = true;
        Queue(p);
    }
    if (!moved && !reshaped) return;
    const ShapeSettings& s = p.settings;
    WorldShape& w = p.world;
    w.kind = s.kind;
    w.rotation = p.objectRotation;
    w.position = p.objectPosition + p.objectRotation * Vector3::Scale(s.center, p.scale);
    switch (s.kind) {
        case ColliderShape::Box:
            w.halfExtents = Vector3::Scale(Abs(s.size), p.scale) * 0.5f;
            break;
        case ColliderShape::Sphere:
            w.radius = std::fabs(s.size.x) * std::max({p.scale.x, p.scale.y, p.scale.z});
            break;
        case ColliderShape::Capsule: {
            const int axis = static_cast<int>(s.size.z);
            const float across = axis == 0 ? std::max(p.scale.y, p.scale.z)
                                           : (axis == 1 ? std::max(p.scale.x, p.scale.z)
                                                        : std::max(p.scale.x, p.scale.y));
            w.axis = axis;
            w.radius = std::fabs(s.size.x) * across;
            const float length = std::fabs(s.size.y) * p.scale[axis];
            w.halfLength = std::max(0.0f, length * 0.5f - w.radius);
            break;
        }
        case ColliderShape::Plane:
            break;
    }
    w.ComputeBounds();
    if (!std::isfinite(w.aabbMin.x + w.aabbMin.y + w.aabbMin.z + w.aabbMax.x + w.aabbMax.y + w.aabbMax.z)) {
        // Endless shapes are no tree leaves: every ray looks at them.
        if (p.leaf) {
            queryTree.remove(p.leaf);
            p.leaf = nullptr;
        }
        if (std::find(unbounded.begin(), unbounded.end(), &p) == unbounded.end()) unbounded.push_back(&p);
        return;
    }
    if (!unbounded.empty()) unbounded.erase(std::remove(unbounded.begin(), unbounded.end(), &p), unbounded.end());
    const btVector3 margin(kQueryMargin, kQueryMargin, kQueryMargin);
    btDbvtVolume bounds = btDbvtVolume::FromMM(ToBt(w.aabbMin) - margin, ToBt(w.aabbMax) + margin);
    if (p.leaf)
        queryTree.update(p.leaf, bounds);
    else
        p.leaf = queryTree.insert(bounds, &p);
}

namespace {
struct CandidateCollector : btDbvt::ICollide {
    std::vector<ColliderProxy*>* out = nullptr;
    void Process(const btDbvtNode* leaf) override { out->push_back(static_cast<ColliderProxy*>(leaf->data)); }
};
}  // namespace

void PhysicsWorld::Impl::CollectRayCandidates(const Ray& ray, float maxDistance) {
    candidates.assign(unbounded.begin(), unbounded.end());
    const btVector3 from = ToBt(ray.origin);
    const btVector3 direction = ToBt(ray.direction);
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
        signs[i] = inverse[i] < 0.0f;
    }
    CandidateCollector collect;
    collect.out = &candidates;
    const btVector3 zero(0, 0, 0);
    if (queryTree.m_root)
        queryTree.rayTestInternal(queryTree.m_root, from, from + direction, inverse, signs, maxDistance, zero, zero,
                                  rayStack, collect);
    // The answer for equally near hits depends on the order: keep the one of a scan of all.
    std::sort(candidates.begin(), candidates.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->serial < b->serial; });
}

void PhysicsWorld::Impl::RebuildFollowed() {
    followed.clear();
    for (auto& c : colliders)
        if (c->alive && (c->body || c->chain.depth > ChainKey::kDepth)) followed.push_back(c.get());
    followedStale = false;
}

// --- proxies to Bullet ---------------------------------------------------------------------------

void PhysicsWorld::Impl::ForgetPairsOf(const ColliderProxy* c) {
    auto drop = [c](std::vector<Pair>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [c](const Pair& p) { return p.a == c || p.b == c; }),
                   list.end());
    };
    drop(previous);
    drop(current);
    drop(swept);
}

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
        if (c.alive || (c.parked && c.parkingDone)) {
            ++i;
            continue;
        }
        TakeOut(c);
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
        unbounded.erase(std::remove(unbounded.begin(), unbounded.end(), &c), unbounded.end());
        colliders.erase(colliders.begin() + static_cast<long>(i));
    }
    for (size_t i = 0; i < bodies.size();) {
        BodyProxy& b = *bodies[i];
        if (b.alive) {
            ++i;
            continue;
        }
        if (b.body) world.removeRigidBody(b.body.get());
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

void PhysicsWorld::Impl::TakeOut(ColliderProxy& c) {
    if (!c.inWorld) return;
    world.removeCollisionObject(c.object.get());
    c.inWorld = false;
}

void PhysicsWorld::Impl::DropObject(ColliderProxy& c) {
    TakeOut(c);
    c.object.reset();
}

void PhysicsWorld::Impl::ResolveAttachments() {
    const bool all = bodiesChanged;
    const size_t count = all ? colliders.size() : dirty.size();
    for (size_t i = 0; i < count; ++i) {
        ColliderProxy& c = all ? *colliders[i] : *dirty[i];
        if (!c.alive || !(c.attachmentDirty || all)) continue;
        c.attachmentDirty = false;
        followedStale = true;
        BodyProxy* found = nullptr;
        for (Transform* t = c.collider->transform(); t && !found; t = t->parent())
            if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->proxy_ && rb->proxy_->alive)
                found = rb->proxy_;
        // A static collider moves only with its transform chain: watch it.
        if (!found)
            for (Transform* t = c.collider->transform(); t; t = t->parent()) t->Watch();
        const bool part = found && !c.settings.isTrigger;
        if (found == c.body && part == c.partOfBody) continue;
        Queue(c);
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

void PhysicsWorld::Impl::BuildShape(ColliderProxy& c) {
    const WorldShape& w = c.world;
    switch (w.kind) {
        case ColliderShape::Box: {
            const btVector3 half = ToBt(w.halfExtents);
            auto box = std::make_unique<btBoxShape>(half);
            const float smallest = std::max(1e-4f, std::min({w.halfExtents.x, w.halfExtents.y, w.halfExtents.z}));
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
    if (!c.inWorld) {
        c.object->setWorldTransform(t);
        c.object->setInterpolationWorldTransform(t);
        world.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        c.inWorld = true;
    } else {
        c.object->setWorldTransform(t);
        c.object->setInterpolationWorldTransform(t);
        world.updateSingleAabb(c.object.get());
    }
    c.poseDirty = false;
}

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
    const bool direct = b.parts.size() == 1 && b.parts[0]->collider->gameObject() == rb.gameObject() &&
                        b.parts[0]->settings.center.sqrMagnitude() == 0.0f;
    if (b.parts.empty()) {
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.01f);
        shape = b.placeholder.get();
    } else if (direct) {
        shape = b.parts[0]->shape.get();
        const WorldShape& w = b.parts[0]->world;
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
            c.childTransform = inv * btTransform(ToBt(c.world.rotation), ToBt(c.world.position));
            b.compound->addChildShape(c.childTransform, c.shape.get());
        }
        shape = b.compound.get();
    }

    const float mass = b.kinematic ? 0.0f : rb.mass_;
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f && !b.parts.empty()) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = bodyPose;
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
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
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->setGravity(btVector3(0, 0, 0));
    b.body->setActivationState(DISABLE_DEACTIVATION);
    const int cons = rb.constraints_;
    b.body->setLinearFactor(btVector3(cons & FreezePositionX ? 0 : 1, cons & FreezePositionY ? 0 : 1,
                                      cons & FreezePositionZ ? 0 : 1));
    b.body->setAngularFactor(btVector3(cons & FreezeRotationX ? 0 : 1, cons & FreezeRotationY ? 0 : 1,
                                       cons & FreezeRotationZ ? 0 : 1));
    if (!b.kinematic) {
        b.body->setLinearVelocity(ToBt(rb.velocity_));
        b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.chain = ChainKey::Of(t);
    b.writtenPosition = pos;
    b.writtenRotation = rot;
    b.rebuild = false;
    b.rb->settingsDirty_ = false;
}

void PhysicsWorld::Impl::SyncBodyPose(BodyProxy& b, float dt) {
    Rigidbody& rb = *b.rb;
    const Transform* t = rb.transform();
    btTransform pose = b.body->getWorldTransform();
    bool changed = false;
    if (!b.chain.Matches(t)) {
        const ChainKey key = ChainKey::Of(t);
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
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

void PhysicsWorld::Impl::Apply(float dt) {
    RemoveDead();
    ResolveAttachments();
    // Shapes first (bodies hold them), then bodies, then standalone objects.
    for (ColliderProxy* queued : dirty) {
        ColliderProxy& c = *queued;
        if (!c.alive || !c.shapeDirty) continue;
        if (c.body) {
            c.body->rebuild = true;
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
                    const btTransform rel = inv * btTransform(ToBt(c->world.rotation), ToBt(c->world.position));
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
        if (c.partOfBody) {
            c.poseDirty = false;
            continue;
        }
        if (!c.inWorld || c.poseDirty) PlaceObject(c);
    }
    dirty.clear();
    if (followedStale) RebuildFollowed();
}

// --- the step ------------------------------------------------------------------------------------

void PhysicsWorld::Impl::IntegrateVelocities(float dt, const Vector3& gravity) {
    for (auto& owned : bodies) {
        BodyProxy& b = *owned;
        Rigidbody& rb = *b.rb;
        if (b.kinematic) {
            rb.pendingAcceleration_ = Vector3::zero();
            continue;
        }
        Vector3 v = rb.velocity_;
        if (rb.useGravity_) v += gravity * dt;
        v += rb.pendingAcceleration_ * dt;
        rb.pendingAcceleration_ = Vector3::zero();
        v *= std::max(0.0f, 1.0f - rb.drag_ * dt);
        Vector3 w = rb.angularVelocity_ * std::max(0.0f, 1.0f - rb.angularDrag_ * dt);
        const int cons = rb.constraints_;
        if (cons & FreezePositionX) v.x = 0;
        if (cons & FreezePositionY) v.y = 0;
        if (cons & FreezePositionZ) v.z = 0;
        if (cons & FreezeRotationX) w.x = 0;
        if (cons & FreezeRotationY) w.y = 0;
        if (cons & FreezeRotationZ) w.z = 0;
        rb.velocity_ = v;
        rb.angularVelocity_ = w;
        b.body->setLinearVelocity(ToBt(v));
        b.body->setAngularVelocity(ToBt(w));
    }
}

void PhysicsWorld::Impl::GatherPairs() {
    current.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderProxy* a = ColliderOf(m->getBody0(), first.m_index0);
        ColliderProxy* b = ColliderOf(m->getBody1(), first.m_index1);
        if (!a || !b || a == b || !a->alive || !b->alive) continue;
        Pair p;
        p.trigger = a->settings.isTrigger || b->settings.isTrigger;
        if (a->serial > b->serial) std::swap(a, b);
        p.a = a;
        p.b = b;
        p.manifolds[0] = m;
        p.manifoldCount = 1;
        current.push_back(p);
    }
    for (const Pair& s : swept)
        if (s.a->alive && s.b->alive) current.push_back(s);
    swept.clear();
    std::sort(current.begin(), current.end());
    // Merge the manifolds of one pair (compound shapes, a trigger also swept through).
    size_t write = 0;
    for (size_t i = 0; i < current.size(); ++i) {
        if (write > 0 && current[write - 1].SameAs(current[i])) {
            Pair& into = current[write - 1];
            for (int k = 0; k < current[i].manifoldCount; ++k)
                if (into.manifoldCount < static_cast<int>(into.manifolds.size()))
                    into.manifolds[static_cast<size_t>(into.manifoldCount++)] = current[i].manifolds[static_cast<size_t>(k)];
            continue;
        }
        current[write++] = current[i];
    }
    current.resize(write);
}

void PhysicsWorld::Impl::BuildEvents() {
    events.clear();
    size_t i = 0, j = 0;
    while (i < current.size() || j < previous.size()) {
        if (j == previous.size() || (i < current.size() && current[i] < previous[j])) {
            events.push_back({current[i].trigger ? EventKind::TriggerEnter : EventKind::Enter, current[i]});
            ++i;
        } else if (i == current.size() || previous[j] < current[i]) {
            events.push_back({previous[j].trigger ? EventKind::TriggerExit : EventKind::Exit, previous[j]});
            ++j;
        } else {
            if (!current[i].trigger) events.push_back({EventKind::Stay, current[i]});
            ++i;
            ++j;
        }
    }
}

namespace {

Vector3 VelocityOf(const ColliderProxy* c) {
    return c->body && c->body->rb ? c->body->rb->velocity() : Vector3::zero();
}

Rigidbody* BodyComponentOf(const ColliderProxy* c) { return c->body ? c->body->rb : nullptr; }

// The contact points of a pair as seen from `self` (side A or B of the pair).
void FillContacts(const Pair& p, bool selfIsA, Collision& out) {
    out.contactCount = 0;
    for (int k = 0; k < p.manifoldCount; ++k) {
        const btPersistentManifold* m = p.manifolds[static_cast<size_t>(k)];
        if (m->getNumContacts() == 0) continue;
        // Which manifold body is side A of the pair.
        const ColliderProxy* body0 = ColliderOf(m->getBody0(), m->getContactPoint(0).m_index0);
        const bool body0IsSelf = (body0 == p.a) == selfIsA;
        for (int n = 0; n < m->getNumContacts() && out.contactCount < Collision::kMaxContacts; ++n) {
            const btManifoldPoint& cp = m->getContactPoint(n);
            ContactPoint& c = out.contacts[static_cast<size_t>(out.contactCount++)];
            // Bullet's normal points from body 1 towards body 0.
            if (body0IsSelf) {
                c.point = FromBt(cp.getPositionWorldOnB());
                c.normal = FromBt(cp.m_normalWorldOnB);
            } else {
                c.point = FromBt(cp.getPositionWorldOnA());
                c.normal = -FromBt(cp.m_normalWorldOnB);
            }
            c.separation = cp.getDistance();
        }
    }
}

template <typename Fn>
void ForEachComponent(GameObject* go, Fn&& fn) {
    if (!go || !go->activeInHierarchy()) return;
    const auto& list = go->components();
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        if (c && c != go->transform()) fn(*c);
    }
}

// Both the collider's object and, when different, its body's object hear about it.
template <typename Fn>
void ForEachListener(const ColliderProxy* p, Fn&& fn) {
    if (!p->alive) return;
    GameObject* own = p->collider->gameObject();
    ForEachComponent(own, fn);
    Rigidbody* rb = BodyComponentOf(p);
    if (p->alive && rb && rb->gameObject() != own) ForEachComponent(rb->gameObject(), fn);
}

}  // namespace

void PhysicsWorld::Impl::DeliverEvents() {
    Collision collision;
    for (const Event& e : events) {
        ColliderProxy* a = e.pair.a;
        ColliderProxy* b = e.pair.b;
        if (!a->alive || !b->alive) continue;
        switch (e.kind) {
            case EventKind::TriggerEnter:
            case EventKind::TriggerExit: {
                const bool enter = e.kind == EventKind::TriggerEnter;
                ForEachListener(a, [&](Component& c) {
                    if (!b->alive) return;
                    enter ? c.OnTriggerEnter(b->collider) : c.OnTriggerExit(b->collider);
                });
                ForEachListener(b, [&](Component& c) {
                    if (!a->alive) return;
                    enter ? c.OnTriggerEnter(a->collider) : c.OnTriggerExit(a->collider);
                });
                break;
            }
            case EventKind::Enter:
            case EventKind::Stay:
            case EventKind::Exit: {
                Rigidbody* ra = BodyComponentOf(a);
                Rigidbody* rbb = BodyComponentOf(b);
                const unsigned va = ra ? ra->velocityVersion_ : 0;
                const unsigned vb = rbb ? rbb->velocityVersion_ : 0;
                auto tell = [&](ColliderProxy* self, ColliderProxy* other, bool selfIsA) {
                    if (!self->alive || !other->alive) return;
                    collision.collider = other->collider;
                    collision.rigidbody = BodyComponentOf(other);
                    collision.gameObject = other->collider->gameObject();
                    collision.transform = other->collider->transform();
                    collision.relativeVelocity = VelocityOf(other) - VelocityOf(self);
                    if (e.kind == EventKind::Exit)
                        collision.contactCount = 0;
                    else
                        FillContacts(e.pair, selfIsA, collision);
                    for (int k = 0; k < collision.contactCount; ++k) {
                        collision.contacts[static_cast<size_t>(k)].thisCollider = self->collider;
                        collision.contacts[static_cast<size_t>(k)].otherCollider = other->collider;
                    }
                    ForEachListener(self, [&](Component& c) {
                        if (!other->alive) return;
                        if (e.kind == EventKind::Enter)
                            c.OnCollisionEnter(collision);
                        else if (e.kind == EventKind::Stay)
                            c.OnCollisionStay(collision);
                        else
                            c.OnCollisionExit(collision);
                    });
                };
                tell(a, b, true);
                tell(b, a, false);
                if (e.kind == EventKind::Enter) {
                    const bool set = (ra && a->alive && ra->velocityVersion_ != va) ||
                                     (rbb && b->alive && rbb->velocityVersion_ != vb);
                    // The callback decided how the body leaves: keep the contact out of this step.
                    if (set)
                        for (int k = 0; k < e.pair.manifoldCount; ++k) e.pair.manifolds[static_cast<size_t>(k)]->clearManifold();
                }
                break;
            }
        }
    }
}

void PhysicsWorld::Impl::PushVelocities() {
    for (auto& owned : bodies) {
        BodyProxy& b = *owned;
        if (b.kinematic || !b.body) continue;
        b.body->setLinearVelocity(ToBt(b.rb->velocity_));
        b.body->setAngularVelocity(ToBt(b.rb->angularVelocity_));
    }
}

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
                Pair p;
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
        b.chain = ChainKey::Of(t);
        b.writtenPosition = t->position();
        b.writtenRotation = t->rotation();
    }
}

// --- PhysicsWorld --------------------------------------------------------------------------------

namespace {
// Bullet's allocations go through a counter, so tests and benchmarks can see a step make none.
bool InstallCountingAllocator() {
    btAlignedAllocSetCustom(&CountedAlloc, &CountedFree);
    return true;
}
}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    static const bool installed = InstallCountingAllocator();
    (void)installed;
    impl_ = std::make_unique<Impl>();
    hook_ = world_.AddPhaseHook(FramePhase::Physics, [this] { Step(world_.time().fixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemovePhaseHook(hook_);
    for (auto& c : impl_->colliders)
        if (c->collider) {
            c->collider->physics_ = nullptr;
            c->collider->proxy_ = nullptr;
        }
    for (auto& b : impl_->bodies)
        if (b->alive) {
            b->rb->physics_ = nullptr;
            b->rb->proxy_ = nullptr;
        }
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (ColliderProxy* parked = c.proxy_) {
        if (parked->alive) return;
        // Back from the pool: everything about it is looked at again.
        parked->alive = true;
        parked->parked = false;
        parked->parkingDone = false;
        if (parked->body) parked->body->rebuild = true;
        parked->chain = ChainKey();
        parked->attachmentDirty = true;
        parked->needsRead = true;
        impl_->Queue(*parked);
        return;
    }
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &c;
    proxy->serial = impl_->nextSerial++;
    proxy->settings = ShapeSettings::Of(c);
    proxy->material = c.material;
    proxy->scale = {-1, -1, -1};  // forces the first refresh to size the shape
    c.physics_ = this;
    c.proxy_ = proxy.get();
    impl_->Queue(*proxy);
    impl_->colliders.push_back(std::move(proxy));
}

void PhysicsWorld::ParkCollider(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p || !p->alive) return;
    p->alive = false;
    p->parked = true;
    impl_->removalsPending = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderProxy* p = c.proxy_;
    c.physics_ = nullptr;
    c.proxy_ = nullptr;
    if (!p) return;
    p->alive = false;
    p->parked = false;
    p->collider = nullptr;
    impl_->removalsPending = true;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.physics_) return;
    auto proxy = std::make_unique<BodyProxy>();
    proxy->rb = &rb;
    proxy->serial = impl_->nextSerial++;
    rb.physics_ = this;
    rb.proxy_ = proxy.get();
    rb.settingsDirty_ = true;
    impl_->bodies.push_back(std::move(proxy));
    impl_->bodiesChanged = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyProxy* p = rb.proxy_;
    rb.physics_ = nullptr;
    rb.proxy_ = nullptr;
    if (!p) return;
    p->alive = false;
    p->rb = nullptr;
    impl_->removalsPending = true;
    impl_->bodiesChanged = true;
}

long PhysicsWorld::bulletAllocations() { return g_bulletAllocations.load(std::memory_order_relaxed); }

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                          [](const auto& c) { return c->alive; }));
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(
        std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](const auto& b) { return b->alive; }));
}

void PhysicsWorld::Step(float dt) {
    Impl& m = *impl_;
    if (dt <= 0.0f) return;
    m.Refresh(true);
    m.Apply(dt);
    m.IntegrateVelocities(dt, gravity_);
    m.world.DetectContacts(dt);
    SmoothInternalEdges(m.world);
    m.GatherPairs();
    m.BuildEvents();
    m.inCallbacks = true;
    m.DeliverEvents();
    m.inCallbacks = false;
    // What the callbacks changed takes effect before contacts are resolved.
    m.Refresh(!m.events.empty());
    m.Apply(dt);
    m.PushVelocities();
    m.world.ResolveAndMove(dt);
    m.WriteBack();
    std::swap(m.previous, m.current);
    m.previous.erase(std::remove_if(m.previous.begin(), m.previous.end(),
                                    [](const Pair& p) { return !p.a->alive || !p.b->alive; }),
                     m.previous.end());
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    RaycastHit local;
    RaycastHit* out = hit ? hit : &local;
    return RaycastAll(ray, out, 1, maxDistance, layerMask, triggers) > 0;
}

int PhysicsWorld::RaycastAll(const Ray& ray, RaycastHit* results, int capacity, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    // A ray of no length (or none at all) meets nothing.
    if (capacity <= 0 || !results || ray.direction.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return 0;
    Impl& m = *impl_;
    m.Refresh(false);
    m.CollectRayCandidates(ray, maxDistance);
    int count = 0;
    for (ColliderProxy* candidate : m.candidates) {
        ColliderProxy& p = *candidate;
        if (!p.alive) continue;
        // Settings changed since the last step count at once for what the ray may meet.
        if (m.RefreshSettings(p)) m.RefreshPose(p, true);
        if (p.settings.isTrigger && triggers == QueryTriggerInteraction::Ignore) continue;
        if (!LayerMask(layerMask).Contains(p.collider->gameObject()->layer)) continue;
        if (!RayHitsBounds(ray.origin, ray.direction, maxDistance, p.world.aabbMin, p.world.aabbMax)) continue;
        float distance = 0.0f;
        Vector3 normal;
        if (!RayIntersect(p.world, ray.origin, ray.direction, maxDistance, distance, normal)) continue;
        // Keep the nearest `capacity` hits in order.
        int at = count;
        while (at > 0 && results[at - 1].distance > distance) --at;
        if (at >= capacity) continue;
        const int last = std::min(count, capacity - 1);
        for (int k = last; k > at; --k) results[k] = results[k - 1];
        RaycastHit& h = results[at];
        h.distance = distance;
        h.point = ray.origin + ray.direction * distance;
        h.normal = normal;
        h.collider = p.collider;
        if (count < capacity) ++count;
    }
    return count;
}

}  // namespace engine
