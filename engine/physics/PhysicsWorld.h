#pragma once
// The rigid-body simulation of a world (Bullet underneath). It is made on first use with
// world.GetService<PhysicsWorld>() and steps once per fixed step, in the Physics phase of the
// frame, right after FixedUpdate. Colliders and rigid bodies register themselves while enabled.
//
// One step, in order (its stages in code, and what they rely on inside Bullet: SteppedWorld.h):
//   1. Game changes are taken in: moved transforms, changed settings, new and removed colliders.
//   2. Velocities gain gravity, the forces added since the last step, and lose drag.
//   3. Contacts are found where the last step left the bodies; a contact on the seam of two flush
//      static boxes gets the normal of the face they share (InternalEdges.h). For every pair that starts
//      touching, OnCollisionEnter goes to the components of both objects before the contact is resolved, so a
//      body's velocity read there is the one it arrived with. If the callback sets that body's velocity, the
//      pair is left out of this step's contact response and the body leaves with the velocity it was given;
//      otherwise the materials' bounce and friction decide. Pairs still touching get
//      OnCollisionStay, pairs that came apart OnCollisionExit, and triggers OnTriggerEnter and
//      OnTriggerExit (including triggers a fast body flew through during the last step).
//   4. Contacts are resolved and bodies move; fast bodies are swept so they stop at what they hit.
//   5. Body poses are written to their transforms.
// Callbacks go to every component of the two objects (and of a collider's body object, when that is
// another one), enabled or not, while the object is active. They may disable, destroy, reparent or
// change colliders and bodies; such changes take effect before contacts are resolved, and a
// disabled collider's contacts end without a report. The same inputs give the same results on
// every run.
//
// A step allocates nothing unless colliders or bodies were added, reshaped or re-attached since the
// last one; a collider enabled again after being disabled (pooled ground) reuses what it had, and
// the broadphase nodes it gives back and takes again come from Bullet's block pool, not the heap.
//
// What a step and a query cost follows what changed: static colliders watch their transform chains
// and are looked at again only after one of those moved; colliders on bodies are looked at every
// time. Collider settings are read again only after one was written (ColliderSetting.h). Ray
// queries take their candidates from a tree of collider bounds and run the exact test on those
// alone, in the order the colliders were added, so the answer is the one a test of every collider
// would give.
#include <cstddef>
#include <memory>

#include "engine/core/Ray.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/World.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public Service {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const Vector3& gravity() const { return gravity_; }
    void SetGravity(const Vector3& g) { gravity_ = g; }

    // One step of `dt` seconds; the frame calls it with the fixed step.
    void Step(float dt);

    bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    int RaycastAll(const Ray& ray, RaycastHit* results, int capacity, float maxDistance, int layerMask,
                   QueryTriggerInteraction triggers);

    // Counts for tests and the benchmark.
    int colliderCount() const;
    int bodyCount() const;
    // Heap allocations Bullet has made so far, in every world. A step in which nothing was added,
    // reshaped or moved by game code makes none.
    static long bulletAllocations();
    // Where the pool takes Bullet's memory when it has no block free (a benchmark counting heap use
    // hooks in here); null is malloc. Blocks are never given back to it, only big ones to free.
    static void SetBulletHeap(void* (*take)(size_t));

  private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void AddCollider(Collider& c);
    // Disabled: out of the simulation, kept for a later AddCollider.
    void ParkCollider(Collider& c);
    // Gone for good.
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);

    World& world_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    int hook_ = 0;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
