/*
 * Forwards gravity and query calls to the PhysicsWorld of the current world. Every call goes
 * through Find, which caches the last world and its physics, and PhysicsWorld's destructor clears
 * that cache through ForgetWorld. With no current world, queries report no hit.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine::Physics {

namespace {
// The world last asked and its physics, so a query does not search the world's services each time.
World* g_world = nullptr;
PhysicsWorld* g_physics = nullptr;

// Queries need a world; without one there is nothing to hit.
PhysicsWorld* Find() {
    // The current world is asked for on every call, so a switch of worlds is noticed at the next
    // query.
    World* w = World::Current();
    if (!w) return nullptr;
    if (w != g_world) {
        g_physics = &w->GetService<PhysicsWorld>();
        g_world = w;
    }
    return g_physics;
}
}  // namespace

// Both pointers are cleared together: a new world could be allocated at the old address, and Find
// would then hand out the destroyed physics. Destroying the physics of a world that is not cached
// leaves the cache alone.
void ForgetWorld(const PhysicsWorld* physics) {
    if (physics != g_physics) return;
    g_world = nullptr;
    g_physics = nullptr;
}

Vector3 gravity() {
    PhysicsWorld* p = Find();
    return p ? p->gravity() : Vector3(0, -9.81f, 0);
}
void SetGravity(const Vector3& g) {
    // Without a current world the value is dropped, not kept for a world made later.
    if (PhysicsWorld* p = Find()) p->SetGravity(g);
}

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    PhysicsWorld* p = Find();
    // A null hit asks only whether something is in the way.
    return p && p->Raycast(Ray(origin, direction), nullptr, maxDistance, layerMask, triggers);
}

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
             int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* p = Find();
    return p && p->Raycast(Ray(origin, direction), &hitInfo, maxDistance, layerMask, triggers);
}

bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    PhysicsWorld* p = Find();
    return p && p->Raycast(ray, &hitInfo, maxDistance, layerMask, triggers);
}

int RaycastNonAlloc(const Ray& ray, RaycastHit* results, int capacity, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers) {
    PhysicsWorld* p = Find();
    return !p ? 0 : p->RaycastAll(ray, results, capacity, maxDistance, layerMask, triggers);
}

int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers) {
    PhysicsWorld* p = Find();
    return !p ? 0
              : p->RaycastAll(ray, results.data(), static_cast<int>(results.size()), maxDistance, layerMask,
                              triggers);
}

bool Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 d = end - start;
    const float length = d.magnitude();
    // Coinciding end points give no direction to cast along, so this counts as no hit.
    if (length <= 0.0f) return false;
    PhysicsWorld* p = Find();
    return p && p->Raycast(Ray(start, d), nullptr, length, layerMask, triggers);
}

bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo, int layerMask,
              QueryTriggerInteraction triggers) {
    // The segment's length becomes the ray's maxDistance: from (0, 0, 0) to (0, 3, 4) it is 5.
    const Vector3 d = end - start;
    const float length = d.magnitude();
    // Returning here leaves hitInfo as the caller passed it.
    if (length <= 0.0f) return false;
    PhysicsWorld* p = Find();
    return p && p->Raycast(Ray(start, d), &hitInfo, length, layerMask, triggers);
}

}  // namespace engine::Physics
