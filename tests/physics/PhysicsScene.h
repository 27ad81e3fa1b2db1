/*
 * Gives a physics test its own world and fills it with simple objects. Boxes get a collider alone
 * and have no body to move them, while balls also get a Rigidbody, so gravity and contacts act on
 * them. Time passes when Step ticks the world; callbacks raised in those ticks reach a ContactLog
 * already attached, and the test reads its entries afterwards. Attach logs before stepping, or
 * earlier callbacks are missed.
 */
#pragma once
// A small world with helpers to build boxes, balls and triggers for the physics tests.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace physics_test {

using namespace engine;

// Writes down every physics callback its object gets.
class ContactLog : public Component {
  public:
    struct Entry {
        std::string kind;
        std::string other;
        Vector3 velocity;  // this object's body velocity at the callback
        // Taken from the first contact point; zero for triggers and for callbacks without points.
        Vector3 normal;
        int contacts = 0;
    };
    std::vector<Entry> entries;

    int Count(const std::string& kind) const {
        int n = 0;
        for (const Entry& e : entries) n += e.kind == kind;
        return n;
    }

    void OnCollisionEnter(const Collision& c) override { Add("enter", c); }
    void OnCollisionStay(const Collision& c) override { Add("stay", c); }
    void OnCollisionExit(const Collision& c) override { Add("exit", c); }
    void OnTriggerEnter(Collider* other) override {
        entries.push_back({"trigger enter", other->name(), Velocity(), {}, 0});
    }
    void OnTriggerExit(Collider* other) override {
        entries.push_back({"trigger exit", other->name(), Velocity(), {}, 0});
    }

  private:
    // An object without a Rigidbody, such as a box, reports zero.
    Vector3 Velocity() const {
        const Rigidbody* rb = GetComponent<Rigidbody>();
        return rb ? rb->velocity() : Vector3::zero();
    }
    void Add(const char* kind, const Collision& c) {
        // GetContact is asked for a point only when there is one to return.
        entries.push_back({kind, c.gameObject->name, Velocity(),
                           c.contactCount > 0 ? c.GetContact(0).normal : Vector3{}, c.contactCount});
    }
};

struct PhysicsScene {
    World world;
    // Declared after world because members are initialised in this order and this one is fetched
    // from it.
    PhysicsWorld& physics = world.GetService<PhysicsWorld>();

    GameObject* Box(const std::string& name, const Vector3& position, const Vector3& size,
                    bool trigger = false) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }

    GameObject* Ball(const std::string& name, const Vector3& position, float radius = 0.5f,
                     const Vector3& velocity = Vector3::zero()) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(position);
        go->AddComponent<SphereCollider>()->radius = radius;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetVelocity(velocity);
        return go;
    }

    // One fixed step through the frame.
    void Step(int steps = 1) {
        // Each tick lasts exactly one fixedDeltaTime, so a test can count in steps: 50 steps at
        // 0.02 s are one second.
        for (int i = 0; i < steps; ++i) world.Tick(world.time().fixedDeltaTime);
    }
};

}  // namespace physics_test
