#pragma once
// The studio's bases for scene components that must exist once.
#include "engine/scene/World.h"

namespace Quorvane::Tools {

// The first active T in the scene, or a T on a new object when there is none.
template <typename T>
T* FindOrCreate() {
    engine::World* world = engine::World::Current();
    if (T* found = world->FindObjectOfType<T>()) return found;
    return world->CreateGameObject(typeid(T).name())->template AddComponent<T>();
}

// Kept across scene loads; a later duplicate destroys its own object, so the first one stays.
template <typename T>
class PersistentSingleton : public engine::Component {
  public:
    static T* Instance() {
        if (!_instance) _instance = FindOrCreate<T>();
        return _instance.get();
    }

    void Awake() override {
        if (!_instance) {
            _instance = static_cast<T*>(this);
            gameObject()->dontDestroyOnLoad = true;
            _enabled = true;
        } else if (_instance.get() != this) {
            world().Destroy(gameObject());
        }
    }

  protected:
    bool _enabled = false;

  private:
    static inline engine::Ref<T> _instance;
};

// The latest one made becomes the instance; nothing survives scene loads.
template <typename T>
class Singleton : public engine::Component {
  public:
    static T* Instance() {
        if (!_instance) _instance = FindOrCreate<T>();
        return _instance.get();
    }

    void Awake() override { _instance = static_cast<T*>(this); }

  private:
    static inline engine::Ref<T> _instance;
};

}  // namespace Quorvane::Tools
