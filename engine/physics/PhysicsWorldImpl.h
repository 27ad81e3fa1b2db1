#pragma once
// The physics world's working state, shared by the files that each hold one part of it (the order
// of a step and what it needs from Bullet: SteppedWorld.h). Internal to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ray.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Proxies.h"
#include "engine/physics/SteppedWorld.h"

namespace engine {

namespace Physics {
// Physics.cpp keeps the world its queries last found; a physics world going away forgets it.
void ForgetWorld(const PhysicsWorld* physics);
}  // namespace Physics

// A pair of colliders in touch, lower serial first.
struct ContactPair {
    ColliderProxy* a = nullptr;
    ColliderProxy* b = nullptr;
    bool trigger = false;
    int manifoldCount = 0;
    std::array<btPersistentManifold*, 4> manifolds{};

    bool operator<(const ContactPair& o) const {
        if (a->serial != o.a->serial) return a->serial < o.a->serial;
        return b->serial < o.b->serial;
    }
    bool SameAs(const ContactPair& o) const { return a == o.a && b == o.b; }
};

enum class ContactEventKind { Enter, Stay, Exit, TriggerEnter, TriggerExit };

struct ContactEvent {
    ContactEventKind kind;
    ContactPair pair;
};

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, about 4.4 MB made
// resident up front; the game's scenes have a few dozen touching pairs at most. A pair beyond the
// pools still works (Bullet then takes it from the heap).
inline btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

struct PhysicsWorld::Impl : Integrator {
    PairFilter filter;
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SteppedWorld world{&dispatcher, &broadphase, &solver, &configuration, *this};

    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    // Proxies of removed colliders, emptied, for the next colliders added (boosters laid in flight).
    std::vector<std::unique_ptr<ColliderProxy>> spareColliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    uint32_t nextSerial = 1;
    bool removalsPending = false;
    bool bodiesChanged = true;
    bool inCallbacks = false;

    std::vector<ContactPair> previous;
    std::vector<ContactPair> current;
    std::vector<ContactPair> swept;  // triggers flown through during the last step
    std::vector<ContactEvent> events;

    // What changed, so a refresh looks only there: proxies with work for Apply, the colliders whose
    // pose is looked at on every refresh (on a body, or too deep to watch), and the count of watched
    // transform changes last seen (static colliders watch their transform chains).
    std::vector<ColliderProxy*> dirty;
    std::vector<ColliderProxy*> followed;
    bool followedStale = true;
    unsigned seenChanges = 0;
    bool scanPoses = true;
    // The count of collider setting writes at the last read of every collider's settings.
    unsigned seenSettingWrites = 0;

    // Every collider's world bounds, for ray queries.
    btDbvt queryTree;
    std::vector<const btDbvtNode*> rayStack;
    std::vector<ColliderProxy*> unbounded;  // endless shapes, outside the tree
    std::vector<ColliderProxy*> candidates;
    // Counts every change of the tree or the endless list (a pose or shape looked at again, a
    // collider gone), so a ray asked again with nothing changed takes its candidates as they were.
    unsigned queryChanges = 0;
    struct KeptRay {
        Vector3 origin, direction;
        float maxDistance = 0.0f;
        unsigned changes = 0;
        bool used = false;
        std::vector<ColliderProxy*> candidates;
    };
    std::array<KeptRay, 4> keptRays;
    size_t nextKeptRay = 0;

    Impl();
    ~Impl() override;

    // Proxies.cpp: scene to proxies; touches no Bullet state, so queries may call it at any time.
    // Settings (shape, trigger, material, layer) of colliders already read are looked at only when
    // asked.
    void Refresh(bool readSettings);
    bool RefreshSettings(ColliderProxy& p);
    void RefreshPose(ColliderProxy& p, bool reshaped);
    void Queue(ColliderProxy& p);
    void RebuildFollowed();
    // Whether a collider setting was written since every collider's settings were last read.
    bool SettingsWritten() const { return ColliderSettings::writes() != seenSettingWrites; }

    // BulletObjects.cpp: proxies to Bullet (removals, attachment, shapes, bodies, moved objects),
    // and body poses back to the scene.
    void Apply(float dt);
    void RemoveDead();
    void TakeOut(ColliderProxy& c);
    void DropObject(ColliderProxy& c);
    void ResolveAttachments();
    void BuildShape(ColliderProxy& c);
    void RebuildBody(BodyProxy& b);
    void PlaceObject(ColliderProxy& c);
    void SyncBodyPose(BodyProxy& b, float dt);
    void WriteBack();

    // SteppedWorld.cpp: velocities in and out of Bullet.
    void IntegrateVelocities(float dt, const Vector3& gravity);
    void PushVelocities();

    // ContactEvents.cpp: pairs in touch, their changes as events, and the callbacks.
    void GatherPairs();
    void BuildEvents();
    void DeliverEvents();
    void ForgetPairsOf(const ColliderProxy* c);

    // Sweeps.cpp: bodies moved to the end of the step.
    void Integrate(btScalar dt) override;

    // Queries.cpp: the colliders whose query bounds the ray meets, in the order they were added.
    void CollectRayCandidates(const Ray& ray, float maxDistance);
};

}  // namespace engine
