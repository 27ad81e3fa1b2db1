#pragma once
// What a component is told about a contact in OnCollisionEnter/Stay/Exit. Everything is seen from
// the receiving side: `collider` is the other collider, and every contact normal points from the
// other collider towards this one (a ball landing on flat ground sees (0, 1, 0)).
// The pointers are valid during the callback.
#include <array>
#include <cassert>

#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point;
    // From the other collider towards this one.
    Vector3 normal;
    // Negative when the shapes overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    static constexpr int kMaxContacts = 8;

    // The other side.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // The other side's velocity minus this side's, at the moment of the report.
    Vector3 relativeVelocity;

    int contactCount = 0;
    std::array<ContactPoint, kMaxContacts> contacts{};

    // Index below contactCount; an end-of-contact report has none.
    const ContactPoint& GetContact(int index) const {
        assert(index >= 0 && index < kMaxContacts);
        return contacts[static_cast<size_t>(index)];
    }
};

}  // namespace engine
