#pragma once
// A component: a piece of behaviour or data on a GameObject. Game components override the lifecycle
// hooks they need. The world calls them in the frame order documented in World.h.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/ComponentKind.h"
#include "engine/scene/Object.h"
#include "engine/sequence/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

// The physics callbacks, as bits: a contact calls only the components whose class overrides the
// callback it is for.
enum ContactCallback : uint8_t {
    kOnCollisionEnter = 1,
    kOnCollisionStay = 2,
    kOnCollisionExit = 4,
    kOnTriggerEnter = 8,
    kOnTriggerExit = 16,
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    World& world() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    // Disabled components get no per-frame calls; their object and data stay.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Whether the class is of kind `k` (a ComponentKindTag base).
    bool Is(ComponentKind k) const { return (kinds_ >> static_cast<unsigned>(k)) & 1u; }
    // Whether the class overrides the physics callback (one it does not show counts as overridden).
    bool Overrides(ContactCallback callback) const { return (contactCallbacks_ & callback) != 0; }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    // Lifecycle. Awake once, when the object is first active; OnEnable/OnDisable around every
    // activation; Start once before the first Update; OnDestroy once, when destroyed.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks, reported during each physics step (see engine/physics/PhysicsWorld.h).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}

    // Timed sequences owned by this component. They stop when the object is destroyed or
    // deactivated, or when stopped here. Starting one on an inactive object logs an error.
    SequenceHandle StartCoroutine(Sequence seq);
    SequenceHandle StartCoroutine(std::string_view registeredName);
    void StopCoroutine(const SequenceHandle& handle);
    void StopCoroutine(std::string_view registeredName);
    void StopAllCoroutines();

    // Delayed calls of a registered method, in game time.
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // Methods and sequences callable by name (delayed calls, animation events, scene bindings).
    void RegisterMethod(std::string name, std::function<void()> fn);
    void RegisterSequence(std::string name, std::function<Sequence()> fn);
    // True when this component has the method and it ran.
    bool CallMethod(std::string_view name);
    bool HasMethod(std::string_view name) const;

  private:
    friend class GameObject;
    friend class World;

    struct NamedMethod {
        std::string name;
        std::function<void()> fn;
    };
    struct NamedSequence {
        std::string name;
        std::function<Sequence()> fn;
    };

    GameObject* gameObject_ = nullptr;
    long order_ = 0;        // when it was added; the frame calls components in this order
    uint8_t hooks_ = 0xff;  // which of FixedUpdate, Update, LateUpdate its class overrides (World.h)
    uint8_t contactCallbacks_ = 0xff;  // which physics callbacks its class overrides
    uint16_t kinds_ = 0;               // bits of ComponentKind
    bool listed_ = false;              // in the world's per-step lists: started, active, enabled
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyQueued_ = false;
    bool isTransform_ = false;
    std::vector<NamedMethod> methods_;
    std::vector<NamedSequence> sequences_;
};

}  // namespace engine
