/*
 * Answers ray queries against one collider shape in world space. ComputeBounds encloses the shape
 * in an axis-aligned box for the cheap RayHitsBounds test, and RayIntersect then finds the exact
 * entry point and surface normal. RayIntersect works from the pose and sizes and does not read the
 * box, so the box has to be computed again whenever those change. Directions must have length 1,
 * because the ray parameter t is used directly as a distance.
 */
#include "engine/physics/ShapeQueries.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {

// Axis 0 is x and 2 is z; every other value falls back to y.
Vector3 AxisVector(int axis) {
    return axis == 0 ? Vector3::right() : (axis == 2 ? Vector3::forward() : Vector3::up());
}

// Segment of a capsule's cap centres.
void CapsuleEnds(const WorldShape& s, Vector3& a, Vector3& b) {
    const Vector3 along = s.rotation * AxisVector(s.axis) * s.halfLength;
    a = s.position - along;
    b = s.position + along;
}

// Solves t*t + 2*b*t + c = 0, which has no factor before t*t only because d has length 1. The
// result is the nearer root and may be negative when the sphere is behind the origin, so callers
// check its sign. From 5 away with radius 1, straight at the centre: b = -5, c = 24, h = 1, t = 4.
bool RaySphere(const Vector3& centre, float radius, const Vector3& o, const Vector3& d, float& t) {
    const Vector3 oc = o - centre;
    const float b = Vector3::Dot(oc, d);
    const float c = Vector3::Dot(oc, oc) - radius * radius;
    const float h = b * b - c;
    if (h < 0.0f) return false;
    t = -b - std::sqrt(h);
    return true;
}

}  // namespace

void WorldShape::ComputeBounds() {
    Vector3 ext;
    switch (kind) {
        case ColliderShape::Box: {
            // Each rotated half edge adds its absolute reach along every world axis. A box with
            // half extents of 1, turned 45 degrees about z, gets about 0.707 + 0.707 = 1.414 on x
            // and y and stays at 1 on z.
            const Vector3 ax = rotation * Vector3(halfExtents.x, 0, 0);
            const Vector3 ay = rotation * Vector3(0, halfExtents.y, 0);
            const Vector3 az = rotation * Vector3(0, 0, halfExtents.z);
            ext = {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                   std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                   std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
            break;
        }
        case ColliderShape::Sphere:
            ext = {radius, radius, radius};
            break;
        case ColliderShape::Capsule: {
            const Vector3 along = rotation * AxisVector(axis) * halfLength;
            ext = {std::fabs(along.x) + radius, std::fabs(along.y) + radius, std::fabs(along.z) + radius};
            break;
        }
        case ColliderShape::Plane:
            // Endless: every ray passes the bounds test, the exact test decides.
            aabbMin = Vector3(-Mathf::Infinity, -Mathf::Infinity, -Mathf::Infinity);
            // Returns at once, since position plus or minus ext below would overwrite the endless
            // bounds.
            aabbMax = Vector3(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity);
            return;
    }
    aabbMin = position - ext;
    aabbMax = position + ext;
}

// The comparisons are strict, so a point exactly on the surface is outside and a ray may start
// there.
bool WorldShape::Contains(const Vector3& p) const {
    switch (kind) {
        case ColliderShape::Box: {
            const Vector3 l = Quaternion::Inverse(rotation) * (p - position);
            return std::fabs(l.x) < halfExtents.x && std::fabs(l.y) < halfExtents.y &&
                   std::fabs(l.z) < halfExtents.z;
        }
        case ColliderShape::Sphere:
            return (p - position).sqrMagnitude() < radius * radius;
        case ColliderShape::Capsule: {
            Vector3 a, b;
            CapsuleEnds(*this, a, b);
            const Vector3 ab = b - a;
            const float len2 = ab.sqrMagnitude();
            // Nearest point on the segment, as a fraction from a to b. With no length between the
            // cap centres the capsule is a sphere around a, and the check avoids 0 / 0.
            const float t = len2 > 0.0f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.0f;
            return (p - (a + ab * t)).sqrMagnitude() < radius * radius;
        }
        case ColliderShape::Plane:
            // A plane is solid below: everything on the side away from its up direction is inside.
            return Vector3::Dot(p - position, rotation * Vector3::up()) < 0.0f;
    }
    return false;
}

bool RayHitsBounds(const Vector3& origin, const Vector3& direction, float maxDistance, const Vector3& lo,
                   const Vector3& hi) {
    // Starting at 0 cuts off what lies behind the origin, and it also makes a ray that starts
    // inside the box pass.
    float tMin = 0.0f;
    float tMax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        const float o = origin[i];
        const float d = direction[i];
        // Parallel to this pair of faces, the ray never crosses them, so it can only pass if it
        // already runs between them. This also keeps the divisions below from dividing by zero.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[i] || o > hi[i]) return false;
            continue;
        }
        float t0 = (lo[i] - o) / d;
        float t1 = (hi[i] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tMin) tMin = t0;
        if (t1 < tMax) tMax = t1;
        // The ray is inside the box only while it is between all three pairs of faces; once the
        // latest entry passes the earliest exit, no such stretch is left.
        if (tMin > tMax) return false;
    }
    return true;
}

bool RayIntersect(const WorldShape& s, const Vector3& origin, const Vector3& direction, float maxDistance,
                  float& distance, Vector3& normal) {
    if (s.Contains(origin)) return false;
    switch (s.kind) {
        case ColliderShape::Sphere: {
            float t = 0.0f;
            if (!RaySphere(s.position, s.radius, origin, direction, t) || t < 0.0f || t > maxDistance)
                return false;
            distance = t;
            normal = (origin + direction * t - s.position).normalized();
            return true;
        }
        case ColliderShape::Box: {
            const Quaternion inv = Quaternion::Inverse(s.rotation);
            // In the box's own frame the faces lie at -h and h on each axis. Rotation keeps
            // lengths, so t is still a world distance.
            const Vector3 o = inv * (origin - s.position);
            const Vector3 d = inv * direction;
            float tMin = 0.0f;
            float tMax = maxDistance;
            int enterAxis = -1;
            float enterSign = 0.0f;
            for (int i = 0; i < 3; ++i) {
                const float h = s.halfExtents[i];
                if (std::fabs(d[i]) < 1e-12f) {
                    if (o[i] < -h || o[i] > h) return false;
                    continue;
                }
                float t0 = (-h - o[i]) / d[i];
                float t1 = (h - o[i]) / d[i];
                float sign = -1.0f;  // entering through the -h face
                if (t0 > t1) {
                    std::swap(t0, t1);
                    sign = 1.0f;
                }
                // The last pair of faces entered is the face that is hit. For half extents of 1,
                // origin (-3, 0, 0) and direction +x: t0 = 2, t1 = 4, so the distance is 2 and the
                // normal is -x. The >= lets a ray starting on a face, with t0 = 0, hit that face.
                if (t0 >= tMin) {
                    tMin = t0;
                    enterAxis = i;
                    enterSign = sign;
                }
                if (t1 < tMax) tMax = t1;
                if (tMin > tMax) return false;
            }
            // No face was entered at or after the origin, as when a ray starts on a face and
            // leaves the box.
            if (enterAxis < 0) return false;
            Vector3 n;
            n[enterAxis] = enterSign;
            distance = tMin;
            normal = s.rotation * n;
            return true;
        }
        case ColliderShape::Capsule: {
            Vector3 a, b;
            CapsuleEnds(s, a, b);
            const Vector3 ba = b - a;
            const Vector3 oa = origin - a;
            const float baba = Vector3::Dot(ba, ba);
            const float bard = Vector3::Dot(ba, direction);
            const float baoa = Vector3::Dot(ba, oa);
            const float rdoa = Vector3::Dot(direction, oa);
            const float oaoa = Vector3::Dot(oa, oa);
            const float r = s.radius;
            float best = Mathf::Infinity;
            // The side of the cylinder.
            const float k2 = baba - bard * bard;
            // k2 goes to zero when the ray runs along the capsule's axis; the side cannot be
            // entered then, and only the caps count.
            if (k2 > 1e-12f) {
                // Quadratic k2*t*t + 2*k1*t + k0 = 0 for the endless cylinder, scaled by baba to
                // save dividing. With a = (0, -1, 0), b = (0, 1, 0), r = 0.5 and a ray from (-3,
                // 0, 0) along +x: k2 = 4, k1 = -12, k0 = 35, h = 4, so t = (12 - 2) / 4 = 2.5.
                const float k1 = baba * rdoa - baoa * bard;
                const float k0 = baba * oaoa - baoa * baoa - r * r * baba;
                const float h = k1 * k1 - k2 * k0;
                if (h >= 0.0f) {
                    const float t = (-k1 - std::sqrt(h)) / k2;
                    // Position along the axis, 0 at a and baba at b. Beyond these the hit is on
                    // the endless cylinder but not on the capsule, and a cap has to decide.
                    const float y = baoa + t * bard;
                    if (t >= 0.0f && y > 0.0f && y < baba) best = t;
                }
            }
            // The caps.
            for (const Vector3& c : {a, b}) {
                float t = 0.0f;
                if (RaySphere(c, r, origin, direction, t) && t >= 0.0f && t < best) best = t;
            }
            if (best > maxDistance) return false;
            distance = best;
            const Vector3 p = origin + direction * best;
            // The normal points away from the nearest point of the segment, so one formula serves
            // both side and caps.
            const float u = baba > 0.0f ? Mathf::Clamp01(Vector3::Dot(p - a, ba) / baba) : 0.0f;
            normal = (p - (a + ba * u)).normalized();
            return true;
        }
        case ColliderShape::Plane: {
            const Vector3 up = s.rotation * Vector3::up();
            const float along = Vector3::Dot(direction, up);
            // Only from above, towards the plane.
            if (along >= 0.0f) return false;
            // From 5 above, straight down: along = -1 and the dot product is -5, so t = 5.
            const float t = Vector3::Dot(s.position - origin, up) / along;
            if (t < 0.0f || t > maxDistance) return false;
            distance = t;
            normal = up;
            return true;
        }
    }
    return false;
}

}  // namespace engine
