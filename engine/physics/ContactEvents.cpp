// Pairs in touch and what changed about them: after contact detection the manifolds (and the
// triggers a body was swept through in the last step) become a sorted list of collider pairs; the
// difference from the previous step's list becomes Enter, Stay, Exit and trigger events, delivered
// to the components of both objects before the solver runs.
#include <algorithm>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Takes the collider out of the three lists that outlast a step's delivery, so that no later
// comparison reaches it. The events list is not filtered; DeliverEvents skips its entries by the
// alive flag.
void PhysicsWorld::Impl::ForgetPairsOf(const ColliderProxy* c) {
    auto drop = [c](std::vector<ContactPair>& list) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [c](const ContactPair& p) { return p.a == c || p.b == c; }),
                   list.end());
    };
    drop(previous);
    drop(current);
    drop(swept);
}

// Rebuilds the list of touching pairs from the manifolds and the swept triggers, sorted and with
// one entry per pair, which is the form BuildEvents needs.
void PhysicsWorld::Impl::GatherPairs() {
    current.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // Bullet keeps a manifold for bodies that are merely close; without points they do not
        // touch.
        if (m->getNumContacts() == 0) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        // The whole manifold is filed under the two colliders that its first point names.
        ColliderProxy* a = ColliderOf(m->getBody0(), first.m_index0);
        ColliderProxy* b = ColliderOf(m->getBody1(), first.m_index1);
        if (!a || !b || a == b || !a->alive || !b->alive) continue;
        ContactPair p;
        p.trigger = a->settings.isTrigger || b->settings.isTrigger;
        // Bullet may list the same two bodies in either order. Ordering by serial makes (7, 3) and
        // (3, 7) the same pair, so a contact that goes on is not taken for an exit and a new
        // enter.
        if (a->serial > b->serial) std::swap(a, b);
        p.a = a;
        p.b = b;
        p.manifolds[0] = m;
        p.manifoldCount = 1;
        current.push_back(p);
    }
    for (const ContactPair& s : swept)
        if (s.a->alive && s.b->alive) current.push_back(s);
    swept.clear();
    std::sort(current.begin(), current.end());
    // Merge the manifolds of one pair (compound shapes, a trigger also swept through).
    size_t write = 0;
    // Compacts in place: the sort put equal pairs side by side, and write never passes i. For P,
    // P, Q the second P adds its manifolds to the first, Q moves to index 1, and the resize leaves
    // two entries. Manifolds beyond the array's size are dropped.
    for (size_t i = 0; i < current.size(); ++i) {
        if (write > 0 && current[write - 1].SameAs(current[i])) {
            ContactPair& into = current[write - 1];
            for (int k = 0; k < current[i].manifoldCount; ++k)
                if (into.manifoldCount < static_cast<int>(into.manifolds.size()))
                    into.manifolds[static_cast<size_t>(into.manifoldCount++)] =
                        current[i].manifolds[static_cast<size_t>(k)];
            continue;
        }
        current[write++] = current[i];
    }
    current.resize(write);
}

// Walks both sorted lists in step, like a merge. With current {A, C} and previous {A, B}, A is in
// both and gives Stay, B sorts before C and gives Exit, then C is left over and gives Enter.
// Either list may be empty.
void PhysicsWorld::Impl::BuildEvents() {
    events.clear();
    size_t i = 0, j = 0;
    while (i < current.size() || j < previous.size()) {
        if (j == previous.size() || (i < current.size() && current[i] < previous[j])) {
            events.push_back(
                {current[i].trigger ? ContactEventKind::TriggerEnter : ContactEventKind::Enter, current[i]});
            ++i;
        } else if (i == current.size() || previous[j] < current[i]) {
            // An exit carries the pair as it was stored in the last step. Its manifolds may since
            // have been released or reused, so DeliverEvents reports no contacts for it.
            events.push_back(
                {previous[j].trigger ? ContactEventKind::TriggerExit : ContactEventKind::Exit, previous[j]});
            ++j;
        } else {
            // Triggers have no stay event, so a lasting overlap adds nothing.
            if (!current[i].trigger) events.push_back({ContactEventKind::Stay, current[i]});
            ++i;
            ++j;
        }
    }
}

namespace {

// A collider without a body or Rigidbody component counts as standing still.
Vector3 VelocityOf(const ColliderProxy* c) {
    return c->body && c->body->rb ? c->body->rb->velocity() : Vector3::zero();
}

Rigidbody* BodyComponentOf(const ColliderProxy* c) {
    return c->body ? c->body->rb : nullptr;
}

// The contact points of a pair as seen from `self` (side A or B of the pair).
void FillContacts(const ContactPair& p, bool selfIsA, Collision& out) {
    // The caller reuses one Collision for many events, so the count starts over here.
    out.contactCount = 0;
    for (int k = 0; k < p.manifoldCount; ++k) {
        const btPersistentManifold* m = p.manifolds[static_cast<size_t>(k)];
        if (m->getNumContacts() == 0) continue;
        // Which manifold body is side A of the pair.
        const ColliderProxy* body0 = ColliderOf(m->getBody0(), m->getContactPoint(0).m_index0);
        // Serial order says nothing about Bullet's body order, so this is worked out for each
        // manifold. It is also true when self is B and body 0 is not A: false == false.
        const bool body0IsSelf = (body0 == p.a) == selfIsA;
        // Two full Bullet manifolds of 4 points reach the limit of 8; later points are left out.
        for (int n = 0; n < m->getNumContacts() && out.contactCount < Collision::kMaxContacts; ++n) {
            const btManifoldPoint& cp = m->getContactPoint(n);
            ContactPoint& c = out.contacts[static_cast<size_t>(out.contactCount++)];
            // Bullet's normal points from body 1 towards body 0.
            if (body0IsSelf) {
                // In both branches the point taken lies on the other collider's surface: here self
                // is body 0, so that is the point on B.
                c.point = FromBt(cp.getPositionWorldOnB());
                c.normal = FromBt(cp.m_normalWorldOnB);
            } else {
                c.point = FromBt(cp.getPositionWorldOnA());
                // Self is body 1 here, so the normal is turned round to point at it: for a ball as
                // body 1 on ground as body 0, (0, -1, 0) becomes (0, 1, 0).
                c.normal = -FromBt(cp.m_normalWorldOnB);
            }
            c.separation = cp.getDistance();
        }
    }
}

// The components of an object whose class overrides `callback`: the others would do nothing.
template <typename Fn>
void ForEachComponent(GameObject* go, ContactCallback callback, Fn&& fn) {
    if (!go || !go->activeInHierarchy()) return;
    const auto& list = go->components();
    // Goes by index and reads the size each time, because fn runs game code that may add
    // components and so invalidate an iterator.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        if (c && c->Overrides(callback) && c != go->transform()) fn(*c);
    }
}

// Applies the same filters as ForEachComponent. The two must agree, or DeliverEvents would skip a
// component that should be told.
bool AnyOverrides(const GameObject* go, ContactCallback callback) {
    if (!go || !go->activeInHierarchy()) return false;
    for (const auto& c : go->components())
        if (c->Overrides(callback) && c.get() != go->transform()) return true;
    return false;
}

// Whether a component of the collider's object or its body's object would hear about it.
bool AnyListener(const ColliderProxy* p, ContactCallback callback) {
    if (!p->alive) return false;
    const Rigidbody* rb = BodyComponentOf(p);
    return AnyOverrides(p->collider->gameObject(), callback) ||
           (rb && AnyOverrides(rb->gameObject(), callback));
}

// Both the collider's object and, when different, its body's object hear about it.
template <typename Fn>
void ForEachListener(const ColliderProxy* p, ContactCallback callback, Fn&& fn) {
    if (!p->alive) return;
    GameObject* own = p->collider->gameObject();
    ForEachComponent(own, callback, fn);
    Rigidbody* rb = BodyComponentOf(p);
    // Checked again because the callbacks just made may have removed the collider. The comparison
    // with own keeps an object that holds both collider and body from being told twice.
    if (p->alive && rb && rb->gameObject() != own) ForEachComponent(rb->gameObject(), callback, fn);
}

}  // namespace

// Calls the components for each event in list order. Callbacks can remove colliders, so the alive
// flags are read again before each side and each component. The callbacks must not change the
// events list, which is being iterated.
void PhysicsWorld::Impl::DeliverEvents() {
    Collision collision;
    for (const ContactEvent& e : events) {
        ColliderProxy* a = e.pair.a;
        ColliderProxy* b = e.pair.b;
        if (!a->alive || !b->alive) continue;
        switch (e.kind) {
            case ContactEventKind::TriggerEnter:
            case ContactEventKind::TriggerExit: {
                const bool enter = e.kind == ContactEventKind::TriggerEnter;
                const ContactCallback callback = enter ? kOnTriggerEnter : kOnTriggerExit;
                ForEachListener(a, callback, [&](Component& c) {
                    if (!b->alive) return;
                    enter ? c.OnTriggerEnter(b->collider) : c.OnTriggerExit(b->collider);
                });
                ForEachListener(b, callback, [&](Component& c) {
                    if (!a->alive) return;
                    enter ? c.OnTriggerEnter(a->collider) : c.OnTriggerExit(a->collider);
                });
                break;
            }
            case ContactEventKind::Enter:
            case ContactEventKind::Stay:
            case ContactEventKind::Exit: {
                Rigidbody* ra = BodyComponentOf(a);
                Rigidbody* rbb = BodyComponentOf(b);
                // Noted before the callbacks, to tell afterwards whether one of them set a
                // velocity; a side without a Rigidbody counts as 0.
                const unsigned va = ra ? ra->velocityVersion_ : 0;
                const unsigned vb = rbb ? rbb->velocityVersion_ : 0;
                const ContactCallback callback = e.kind == ContactEventKind::Enter  ? kOnCollisionEnter
                                                 : e.kind == ContactEventKind::Stay ? kOnCollisionStay
                                                                                    : kOnCollisionExit;
                auto tell = [&](ColliderProxy* self, ColliderProxy* other, bool selfIsA) {
                    if (!self->alive || !other->alive) return;
                    if (!AnyListener(self, callback)) return;  // nothing to fill the collision for
                    collision.collider = other->collider;
                    collision.rigidbody = BodyComponentOf(other);
                    collision.gameObject = other->collider->gameObject();
                    collision.transform = other->collider->transform();
                    // Read when this side is told, so side B sees velocities that side A's
                    // callbacks have changed. A body falling at (0, -5, 0) onto a static floor
                    // gets (0, 5, 0).
                    collision.relativeVelocity = VelocityOf(other) - VelocityOf(self);
                    if (e.kind == ContactEventKind::Exit)
                        collision.contactCount = 0;
                    else
                        FillContacts(e.pair, selfIsA, collision);
                    // FillContacts leaves these two pointers alone, and the reused Collision may
                    // still hold those of the other side.
                    for (int k = 0; k < collision.contactCount; ++k) {
                        collision.contacts[static_cast<size_t>(k)].thisCollider = self->collider;
                        collision.contacts[static_cast<size_t>(k)].otherCollider = other->collider;
                    }
                    ForEachListener(self, callback, [&](Component& c) {
                        if (!other->alive) return;
                        if (e.kind == ContactEventKind::Enter)
                            c.OnCollisionEnter(collision);
                        else if (e.kind == ContactEventKind::Stay)
                            c.OnCollisionStay(collision);
                        else
                            c.OnCollisionExit(collision);
                    });
                };
                tell(a, b, true);
                tell(b, a, false);
                // Only a new contact can be dropped this way; a velocity set during Stay or Exit
                // leaves the manifolds as they are. The alive flag is tested before the version is
                // read through the body pointer. Clearing removes the points, which leaves the
                // solver nothing to push against for this pair.
                if (e.kind == ContactEventKind::Enter) {
                    const bool set = (ra && a->alive && ra->velocityVersion_ != va) ||
                                     (rbb && b->alive && rbb->velocityVersion_ != vb);
                    // The callback decided how the body leaves: keep the contact out of this step.
                    if (set)
                        for (int k = 0; k < e.pair.manifoldCount; ++k)
                            e.pair.manifolds[static_cast<size_t>(k)]->clearManifold();
                }
                break;
            }
        }
    }
}

}  // namespace engine
