// Scene to proxies: which colliders changed since the last look, their settings, their world
// shapes and the query tree of their bounds. Reads the scene only; touches no Bullet world state, so
// queries may refresh at any time, callbacks included.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/FloatBits.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Query-tree bounds are this much larger than the shape's, so rounding in the tree's ray test never
// leaves out a collider the exact test would hit.
constexpr float kQueryMargin = 0.05f;

bool SameBox(const btDbvtVolume& a, const btDbvtVolume& b) {
    for (int i = 0; i < 3; ++i)
        if (FloatBits(a.Mins()[i]) != FloatBits(b.Mins()[i]) ||
            FloatBits(a.Maxs()[i]) != FloatBits(b.Maxs()[i]))
            return false;
    return true;
}
}  // namespace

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
    // Settings already read are the same until one is written (ColliderSetting.h).
    if (readSettings) {
        const unsigned writes = ColliderSettings::writes();
        readSettings = writes != seenSettingWrites;
        seenSettingWrites = writes;
    }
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
    if (const MaterialValues m = MaterialValues::Of(c.material); !(m == p.material)) {
        p.material = m;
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
            const float across =
                axis == 0 ? std::max(p.scale.y, p.scale.z)
                          : (axis == 1 ? std::max(p.scale.x, p.scale.z) : std::max(p.scale.x, p.scale.y));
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
            ++queryChanges;
        }
        if (std::find(unbounded.begin(), unbounded.end(), &p) == unbounded.end()) {
            unbounded.push_back(&p);
            ++queryChanges;
        }
        return;
    }
    if (!unbounded.empty()) {
        const size_t before = unbounded.size();
        unbounded.erase(std::remove(unbounded.begin(), unbounded.end(), &p), unbounded.end());
        if (unbounded.size() != before) ++queryChanges;
    }
    const btVector3 margin(kQueryMargin, kQueryMargin, kQueryMargin);
    btDbvtVolume bounds = btDbvtVolume::FromMM(ToBt(w.aabbMin) - margin, ToBt(w.aabbMax) + margin);
    // Which leaves a ray meets depends only on the leaves' boxes: a box that stays the same, to the
    // bit, changes no answer and needs no new place in the tree.
    if (!p.leaf) {
        p.leaf = queryTree.insert(bounds, &p);
        ++queryChanges;
    } else if (!SameBox(p.leaf->volume, bounds)) {
        queryTree.update(p.leaf, bounds);
        ++queryChanges;
    }
}

void PhysicsWorld::Impl::RebuildFollowed() {
    followed.clear();
    for (auto& c : colliders)
        if (c->alive && (c->body || c->chain.depth > ChainKey::kDepth)) followed.push_back(c.get());
    followedStale = false;
}

}  // namespace engine
