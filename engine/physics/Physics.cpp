#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine::Physics {

namespace {
PhysicsWorld& Current() { return World::Current()->GetService<PhysicsWorld>(); }
}  // namespace

Vector3 gravity() { return Current().gravity(); }
void SetGravity(const Vector3& g) { Current().SetGravity(g); }

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    return Current().Raycast(Ray(origin, direction), nullptr, maxDistance, layerMask, triggers);
}

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    return Current().Raycast(Ray(origin, direction), &hitInfo, maxDistance, layerMask, triggers);
}

bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Current().Raycast(ray, &hitInfo, maxDistance, layerMask, triggers);
}

int RaycastNonAlloc(const Ray& ray, RaycastHit* results, int capacity, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers) {
    return Current().RaycastAll(ray, results, capacity, maxDistance, layerMask, triggers);
}

int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers) {
    return Current().RaycastAll(ray, results.data(), static_cast<int>(results.size()), maxDistance, layerMask,
                                triggers);
}

bool Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 d = end - start;
    const float length = d.magnitude();
    if (length <= 0.0f) return false;
    return Current().Raycast(Ray(start, d), nullptr, length, layerMask, triggers);
}

bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo, int layerMask,
              QueryTriggerInteraction triggers) {
    const Vector3 d = end - start;
    const float length = d.magnitude();
    if (length <= 0.0f) return false;
    return Current().Raycast(Ray(start, d), &hitInfo, length, layerMask, triggers);
}

}  // namespace engine::Physics
