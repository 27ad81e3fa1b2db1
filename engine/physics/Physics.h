#pragma once
// The names game code uses for the physics of the current world: gravity and queries.
//
// Queries see every enabled collider on the layers of the mask, at its current place (transforms
// moved since the last step are taken into account). Triggers are skipped unless asked for. A ray
// that starts inside a collider does not hit that collider.
#include <span>

#include "engine/core/Mathf.h"
#include "engine/core/Ray.h"
#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

enum class QueryTriggerInteraction { Ignore, Collide };

namespace Physics {

inline constexpr int IgnoreRaycastLayer = 1 << 2;
inline constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
inline constexpr int AllLayers = ~0;

// Default (0, -9.81, 0).
Vector3 gravity();
void SetGravity(const Vector3& g);

// The first hit along the ray, up to maxDistance.
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
             int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
             float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
             int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

// Writes up to `capacity` hits, nearest first, into `results` and returns how many; allocates
// nothing. With more colliders on the ray than room, the nearest ones are kept.
int RaycastNonAlloc(const Ray& ray, RaycastHit* results, int capacity, float maxDistance = Mathf::Infinity,
                    int layerMask = DefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                    int layerMask = DefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

// The first collider on the segment from start to end.
bool Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo,
              int layerMask = DefaultRaycastLayers,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

}  // namespace Physics
}  // namespace engine
