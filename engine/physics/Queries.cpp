// Ray and line queries. Candidates come from the query tree of collider bounds (kept by Refresh,
// Proxies.cpp), sorted into the order the colliders were added, and the exact test of each decides;
// so the answer, equally near hits included, is the one a test of every collider would give. The
// last few rays keep their candidates until a box in the tree changes.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/FloatBits.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
bool SameBits(const Vector3& a, const Vector3& b) {
    return FloatBits(a.x) == FloatBits(b.x) && FloatBits(a.y) == FloatBits(b.y) &&
           FloatBits(a.z) == FloatBits(b.z);
}
}  // namespace

void PhysicsWorld::Impl::CollectRayCandidates(const Ray& ray, float maxDistance) {
    // The same ray over the same tree meets the same leaves (a ball at rest, its shadow's ray).
    for (const KeptRay& k : keptRays)
        if (k.used && k.changes == queryChanges && SameBits(k.origin, ray.origin) &&
            SameBits(k.direction, ray.direction) && FloatBits(k.maxDistance) == FloatBits(maxDistance)) {
            candidates.assign(k.candidates.begin(), k.candidates.end());
            return;
        }
    candidates.assign(unbounded.begin(), unbounded.end());
    const btVector3 from = ToBt(ray.origin);
    const btVector3 direction = ToBt(ray.direction);
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
        signs[i] = inverse[i] < 0.0f;
    }
    // Bullet's own walk (btDbvt::rayTestInternal) with the same box test on the same bounds, without
    // its per-node copies and calls: a node's box contains its children's, so a leaf is reached
    // exactly when its own box passes, whatever the tree's shape or the walk's order.
    if (const btDbvtNode* root = queryTree.m_root) {
        rayStack.clear();
        rayStack.push_back(root);
        while (!rayStack.empty()) {
            const btDbvtNode* node = rayStack.back();
            rayStack.pop_back();
            const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
            btScalar tmin = 1.0f;
            if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0.0f, maxDistance)) continue;
            if (node->isinternal()) {
                rayStack.push_back(node->childs[0]);
                rayStack.push_back(node->childs[1]);
            } else {
                candidates.push_back(static_cast<ColliderProxy*>(node->data));
            }
        }
    }
    // The answer for equally near hits depends on the order: keep the one of a scan of all.
    std::sort(candidates.begin(), candidates.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->serial < b->serial; });
    KeptRay& k = keptRays[nextKeptRay];
    nextKeptRay = (nextKeptRay + 1) % keptRays.size();
    k.origin = ray.origin;
    k.direction = ray.direction;
    k.maxDistance = maxDistance;
    k.changes = queryChanges;
    k.used = true;
    k.candidates.assign(candidates.begin(), candidates.end());
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    RaycastHit local;
    RaycastHit* out = hit ? hit : &local;
    return RaycastAll(ray, out, 1, maxDistance, layerMask, triggers) > 0;
}

int PhysicsWorld::RaycastAll(const Ray& ray, RaycastHit* results, int capacity, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers) {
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
        if (m.SettingsWritten() && m.RefreshSettings(p)) m.RefreshPose(p, true);
        if (p.settings.isTrigger && triggers == QueryTriggerInteraction::Ignore) continue;
        if (!LayerMask(layerMask).Contains(p.collider->gameObject()->layer)) continue;
        if (!RayHitsBounds(ray.origin, ray.direction, maxDistance, p.world.aabbMin, p.world.aabbMax))
            continue;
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
