#include "engine/physics/InternalEdges.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>

namespace engine {

namespace {

// How far beyond a face a neighbour is looked for, and how far a contact may lie from a face (the
// box's rounded margin) to count as on it.
constexpr btScalar kProbe = 0.01f;
constexpr btScalar kOnFace = 0.002f;

const btBoxShape* StaticBox(const btCollisionObject* o) {
    if (!o->isStaticObject() || !o->hasContactResponse()) return nullptr;
    const btCollisionShape* s = o->getCollisionShape();
    return s->getShapeType() == BOX_SHAPE_PROXYTYPE ? static_cast<const btBoxShape*>(s) : nullptr;
}

// Whether a world point lies inside a static box other than `self`.
class Covered : public btBroadphaseAabbCallback {
  public:
    Covered(const btCollisionObject* self, const btVector3& point) : self_(self), point_(point) {}
    bool found = false;

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (found || o == self_) return !found;
        const btBoxShape* box = StaticBox(o);
        if (!box) return true;
        const btVector3 local = o->getWorldTransform().invXform(point_);
        const btVector3 h = box->getHalfExtentsWithMargin();
        found = std::fabs(local.x()) < h.x() && std::fabs(local.y()) < h.y() && std::fabs(local.z()) < h.z();
        return !found;
    }

  private:
    const btCollisionObject* self_;
    btVector3 point_;
};

bool CoveredAt(btCollisionWorld& world, const btCollisionObject* self, const btVector3& point) {
    Covered cb(self, point);
    const btVector3 e(kProbe, kProbe, kProbe);
    world.getBroadphase()->aabbTest(point - e, point + e, cb);
    return cb.found;
}

// The contact's normal pointing out of the box, or unchanged when the contact is no internal edge.
bool FaceNormal(btCollisionWorld& world, const btCollisionObject* boxObject, const btBoxShape& box,
                const btVector3& pointOnBox, const btVector3& outward, btVector3& result) {
    const btTransform& t = boxObject->getWorldTransform();
    const btVector3 p = t.invXform(pointOnBox);
    const btVector3 n = t.getBasis().transpose() * outward;
    const btVector3 h = box.getHalfExtentsWithMargin();
    const btScalar reach = box.getMargin() + kOnFace;
    // The faces the contact lies on, by axis and side.
    std::array<int, 3> side{};
    int faces = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(n[i]) < 1e-3f) continue;
        const int s = n[i] > 0 ? 1 : -1;
        if (std::fabs(p[i] - s * h[i]) > reach) continue;
        side[static_cast<size_t>(i)] = s;
        ++faces;
    }
    if (faces < 2) return false;
    btVector3 kept(0, 0, 0);
    int covered = 0;
    for (int i = 0; i < 3; ++i) {
        const int s = side[static_cast<size_t>(i)];
        if (s == 0) continue;
        // Just outside this face, just inside the others.
        btVector3 q = p;
        for (int j = 0; j < 3; ++j) {
            const int sj = side[static_cast<size_t>(j)];
            if (sj != 0) q[j] = j == i ? sj * (h[j] + kProbe) : sj * (h[j] - kProbe);
        }
        if (CoveredAt(world, boxObject, t(q))) {
            ++covered;
        } else {
            kept[i] = static_cast<btScalar>(s);
        }
    }
    if (covered == 0 || covered == faces) return false;
    result = t.getBasis() * kept.normalized();
    return true;
}

}  // namespace

void SmoothInternalEdges(btCollisionWorld& world) {
    btDispatcher& dispatcher = *world.getDispatcher();
    const int count = dispatcher.getNumManifolds();
    for (int k = 0; k < count; ++k) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(k);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        const btBoxShape* boxB = StaticBox(b);
        const btBoxShape* boxA = boxB ? nullptr : StaticBox(a);
        if (!boxA && !boxB) continue;
        const btCollisionObject* boxObject = boxB ? b : a;
        const btBoxShape& box = boxB ? *boxB : *boxA;
        for (int i = 0; i < m->getNumContacts(); ++i) {
            btManifoldPoint& cp = m->getContactPoint(i);
            // Bullet's normal points from body 1 towards body 0.
            const btVector3 pointOnBox = boxB ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
            const btVector3 outward = boxB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            btVector3 face;
            if (!FaceNormal(world, boxObject, box, pointOnBox, outward, face)) continue;
            cp.m_normalWorldOnB = boxB ? face : -face;
            cp.m_positionWorldOnB = cp.m_positionWorldOnA - cp.m_normalWorldOnB * cp.m_distance1;
        }
    }
}

}  // namespace engine
