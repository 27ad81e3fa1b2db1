#pragma once
// An object in the world: a name, a tag, a layer, an active flag, a Transform and components.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class World;

class GameObject final : public Object {
  public:
    // Made by World::CreateGameObject. `transform` may be a subclass (a UI rectangle).
    GameObject(World& world, std::string name, std::unique_ptr<Transform> transform);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    // Which loaded scene the object belongs to (0 = the first); set by scene loading.
    int scene = 0;
    // Survives the unloading of its scene.
    bool dontDestroyOnLoad = false;

    World& world() const { return *world_; }
    Transform* transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Destroy was called; the object goes away at the end of the frame.
    bool destroyQueued() const { return destroyQueued_; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned), {FrameHooksOf<T>(), ContactCallbacksOf<T>(), KindsOf<T>()});
        return raw;
    }

    // First component of type T on this object, nullptr when none.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    }
    // Depth first, this object included. Inactive objects are skipped unless asked for.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (Transform* child : transform_->children())
            child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // False when no component of kind `k` was ever attached here: a walk passes the object by.
    bool MayHave(ComponentKind k) const { return (kinds_ >> static_cast<unsigned>(k)) & 1u; }
    // Changes whenever a component is added or queued for destruction, so a component found here
    // once can be kept until then.
    unsigned componentsVersion() const { return componentsVersion_; }
    // Counts every change, in every world, of an object's parent or of its components (added,
    // queued for destruction, freed), so what was found by walking up from an object can be kept
    // until it moves.
    static unsigned structureVersion() { return structureVersion_.load(std::memory_order_relaxed); }

    // Calls the registered method `name` on every component of this object; false when none has it.
    bool SendMessage(std::string_view method) const;

  private:
    friend class World;
    friend class Transform;
    friend class Component;

    // Whether T overrides the member `name` of Component, whose type is `type`; an override we
    // cannot see (a private one, an overload) counts as one.
    template <typename F>
    using MemberOfComponent = F Component::*;
#define SIXER_OVERRIDES(name, type) \
    (!requires { requires std::is_same_v<decltype(&T::name), MemberOfComponent<type>>; })
    // Which per-step hooks T overrides (bits of World::FrameHook).
    template <typename T>
    static constexpr uint8_t FrameHooksOf() {
        uint8_t hooks = 0;
        if constexpr (SIXER_OVERRIDES(FixedUpdate, void())) hooks |= 1;
        if constexpr (SIXER_OVERRIDES(Update, void())) hooks |= 2;
        if constexpr (SIXER_OVERRIDES(LateUpdate, void())) hooks |= 4;
        return hooks;
    }
    template <typename T>
    static constexpr uint8_t ContactCallbacksOf() {
        uint8_t callbacks = 0;
        if constexpr (SIXER_OVERRIDES(OnCollisionEnter, void(const Collision&)))
            callbacks |= kOnCollisionEnter;
        if constexpr (SIXER_OVERRIDES(OnCollisionStay, void(const Collision&))) callbacks |= kOnCollisionStay;
        if constexpr (SIXER_OVERRIDES(OnCollisionExit, void(const Collision&))) callbacks |= kOnCollisionExit;
        if constexpr (SIXER_OVERRIDES(OnTriggerEnter, void(Collider*))) callbacks |= kOnTriggerEnter;
        if constexpr (SIXER_OVERRIDES(OnTriggerExit, void(Collider*))) callbacks |= kOnTriggerExit;
        return callbacks;
    }
#undef SIXER_OVERRIDES
    template <typename T>
    static constexpr uint16_t KindsOf() {
        return []<size_t... K>(std::index_sequence<K...>) {
            return static_cast<uint16_t>(
                ((std::is_base_of_v<ComponentKindTag<static_cast<ComponentKind>(K)>, T> ? 1u << K : 0u) |
                 ...));
        }
        (std::make_index_sequence<static_cast<size_t>(ComponentKind::Count)>());
    }
    // What the frame, contacts and walks need to know of a component's class.
    struct ClassInfo {
        uint8_t hooks;
        uint8_t contactCallbacks;
        uint16_t kinds;
    };
    void Attach(std::unique_ptr<Component> c, ClassInfo info);
    void UpdateActiveInHierarchy(bool parentActive);

    World* world_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    static void StructureChanged() {
        structureVersion_.fetch_add(1, std::memory_order_relaxed);
    }

    unsigned componentsVersion_ = 0;
    uint16_t kinds_ = 0;  // every kind attached so far
    static inline std::atomic<unsigned> structureVersion_{0};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool destroyed_ = false;
};

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
