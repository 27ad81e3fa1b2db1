#pragma once
// The world owns every object and runs the frame.
//
// One frame, in this order:
//   1. Input: queued pointer, touch and key events become this frame's input state.
//   2. Fixed steps: the scaled frame time is added to an accumulator; for every whole fixed step
//      (0.02 s game time, at most maxFixedStepsPerFrame of them) pending Starts run, then every
//      FixedUpdate, then the Physics phase (the physics step and its callbacks).
//   3. Pending Starts, then every Update.
//   4. Timed sequences and delayed calls that are due, in the order they were started.
//   5. The Animation phase: tweens, animation controllers, particles, audio.
//   6. Pending Starts, then every LateUpdate.
//   7. The Draw phase (only when a window exists).
//   8. Sequences waiting for the end of the frame.
//   9. The destroy queue: objects destroyed this frame get OnDisable and OnDestroy and go away.
//  10. The AfterFrame phase (saving changed preferences).
// Components run in the order they were added within each step. A component added during a frame
// is woken at once (Awake, OnEnable) and started at the next "pending Starts" point above.
// Each of FixedUpdate, Update and LateUpdate walks a list of its own, holding only the started,
// active and enabled components whose class overrides that hook; enabling, disabling, activation
// and destruction keep the lists current, so a step costs what runs in it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/sequence/Sequence.h"
#include "engine/time/Time.h"

namespace engine {

enum class FramePhase { Input, Physics, Animation, Draw, AfterFrame, Count };

// Engine subsystems (physics, tweens, UI, audio...) live in the world as services.
class Service {
  public:
    virtual ~Service() = default;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world whose frame runs now, or the last one made.
    static World* Current();
    void MakeCurrent();

    // Objects.
    template <typename TTransform = Transform>
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr) {
        return AddObject(std::move(name), std::make_unique<TTransform>(), parent);
    }
    GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // Takes effect at the end of the frame (or after `delay` seconds of game time); a second call
    // changes nothing.
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component, float delay = 0.0f);
    // Destroys everything in the queue now; used outside frames (tests, shutdown).
    void FlushDestroyed();

    // While a build scope is open, new components are not woken; closing the outermost scope wakes
    // everything made inside it, in creation order. Scenes and templates build inside one.
    class BuildScope {
      public:
        explicit BuildScope(World& w) : world_(w) { ++world_.buildDepth_; }
        ~BuildScope() { world_.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        World& world_;
    };

    // Lookups.
    const std::vector<GameObject*>& rootObjects() const { return roots_; }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : roots_)
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : roots_) root->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // "Canvas/ResultPopup/CollectButton": a root object by name, then children by name. Inactive
    // objects are found too.
    GameObject* FindByPath(std::string_view path) const;
    // First active object with this name anywhere in the world.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;

    // The frame.
    void Tick(float realDeltaSeconds);
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    InputState& input() { return input_; }
    const InputState& input() const { return input_; }

    int AddPhaseHook(FramePhase phase, std::function<void()> fn);
    void RemovePhaseHook(int id);

    // A service of type T, made on first use with T(World&).
    template <typename T>
    T& GetService() {
        for (auto& s : services_)
            if (s.type == std::type_index(typeid(T))) return static_cast<T&>(*s.service);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        services_.push_back({std::type_index(typeid(T)), std::move(owned)});
        return ref;
    }
    template <typename T>
    T* FindService() const {
        for (auto& s : services_)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.service.get());
        return nullptr;
    }

    // Sequences and delayed calls (used through Component).
    SequenceHandle StartSequence(Component& owner, Sequence seq, std::string name = {});
    void StopSequence(const SequenceHandle& handle);
    void StopSequences(const Component& owner, std::string_view name = {});
    int runningSequenceCount() const;
    void Invoke(Component& owner, std::string_view method, float delay, float repeat);
    void CancelInvoke(const Component& owner, std::string_view method = {});
    bool IsInvoking(const Component& owner, std::string_view method = {}) const;

    // The sequence being resumed now, if any (child sequences start on its owner).
    Component* currentSequenceOwner() const { return currentSequenceOwner_; }

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct RunningSequence;
    struct DelayedCall;
    // The per-step hooks, as bits of Component::hooks_.
    enum FrameHook { kFixedUpdate = 0, kUpdate = 1, kLateUpdate = 2, kFrameHookCount = 3 };
    struct PhaseHook {
        int id;  // 0 once removed while a phase runs; the list drops it after the phase
        FramePhase phase;
        // On the heap, so a hook that adds hooks while it runs (a service made on first use) stays
        // where it is while the list grows.
        std::unique_ptr<const std::function<void()>> fn;
    };
    struct ServiceEntry {
        std::type_index type;
        std::unique_ptr<Service> service;
    };

    GameObject* AddObject(std::string name, std::unique_ptr<Transform> transform, Transform* parent);
    void EndBuild();
    void Wake(Component& c);
    void RegisterComponent(Component& c);
    void RunPhase(FramePhase phase);
    void RunStep(FrameHook hook);
    template <typename Call>
    void Walk(const std::vector<Component*>& list, Call call);
    // Puts the component in, or takes it out of, the step lists its class needs, as Runs() says.
    void UpdateListed(Component& c);
    void RunPendingStarts();
    void RunSequences(bool endOfFrame);
    void RunDelayedCalls();
    bool SequenceDue(RunningSequence& s, bool endOfFrame) const;
    void ResumeSequence(size_t index);
    void ApplyWait(RunningSequence& s);
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void DestroyTree(GameObject* go);
    void MarkQueued(GameObject* go);
    static bool Runs(const Component* c);
    void RemoveRoot(GameObject* go);
    void AddRoot(GameObject* go);
    void Shutdown();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> stepLists_[kFrameHookCount];  // by order_, see the frame order above
    const std::vector<Component*>* walking_ = nullptr;    // the step list being walked, and where
    long walkIndex_ = 0;
    long nextOrder_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    bool startsMayRun_ = false;  // a component was woken since the last pending-Starts pass
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Transform*> destroyStack_;  // DestroyTree's copies of child lists
    std::vector<Ref<GameObject>> builtInScope_;
    int buildDepth_ = 0;

    std::vector<std::unique_ptr<RunningSequence>> sequences_;
    // Ended and cancelled calls stay as free records: a new call takes one and its name reuses the
    // record's string room, so a delayed call asks the heap for nothing once the list has grown.
    std::vector<DelayedCall> delayed_;
    std::string callingMethod_;  // the name of the call being made, kept apart from its record
    long nextDelayedOrder_ = 0;
    Component* currentSequenceOwner_ = nullptr;

    std::vector<PhaseHook> hooks_;
    int nextHookId_ = 1;
    int runningPhases_ = 0;      // phases being run now (a hook may run a world's frame)
    bool hooksRemoved_ = false;  // a hook was removed while one ran
    std::vector<ServiceEntry> services_;

    TimeState time_;
    InputState input_;
    bool shuttingDown_ = false;
};

// The names game code uses, on the current world.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    World* w = World::Current();
    return w ? w->FindObjectOfType<T>(includeInactive) : nullptr;
}

}  // namespace engine
