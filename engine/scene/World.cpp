#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/WorldInternal.h"

namespace engine {

namespace {
World* g_current = nullptr;

// Time's and Input's names read the current world's clock and input.
void SetCurrent(World* w) {
    g_current = w;
    Time::SetCurrent(w ? &w->time() : nullptr);
    Input::SetCurrent(w ? &w->input() : nullptr);
}
}  // namespace

World::World() {
    SetCurrent(this);
    // Room for what a busy frame holds at once, so the lists do not grow in the middle of a round.
    pendingStart_.reserve(64);
    sequences_.reserve(64);
    delayed_.reserve(16);
}

World::~World() {
    Shutdown();
    if (g_current == this) SetCurrent(nullptr);
}

World* World::Current() {
    return g_current;
}
void World::MakeCurrent() {
    SetCurrent(this);
}

// The world owns the object through objects_; children_ and roots_ hold plain pointers. The link
// is made without SetParent, so the transform's local pose is kept and read relative to the
// parent. Inside a build scope the object is noted for EndBuild to wake.
GameObject* World::AddObject(std::string name, std::unique_ptr<Transform> transform, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name), std::move(transform));
    GameObject* go = owned.get();
    objects_.push_back(std::move(owned));
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        parent->ChildrenChanged();
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
        if (go->transform_->isRectTransform_) go->transform_->OnParentChanged();
    } else {
        roots_.push_back(go);
    }
    if (buildDepth_ > 0) builtInScope_.push_back(Ref<GameObject>(go));
    return go;
}

// Only the outermost scope wakes anything, so a template built inside another waits for the whole
// tree. Objects inactive by then are passed over and wait for their activation.
void World::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Waking can build more objects; take the list first.
    std::vector<Ref<GameObject>> built;
    built.swap(builtInScope_);
    for (const Ref<GameObject>& ref : built) {
        GameObject* go = ref.get();
        if (!go || !go->activeInHierarchy_ || go->destroyQueued_) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) Wake(*go->components_[i]);
    }
}

GameObject* World::Instantiate(const Template& t, Transform* parent) {
    GameObject* root = nullptr;
    {
        BuildScope scope(*this);
        root = AddObject(t.name(), t.MakeRootTransform(), parent);
        t.Build(*root);
    }
    return root;
}

GameObject* World::Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    GameObject* root = nullptr;
    {
        BuildScope scope(*this);
        root = AddObject(t.name(), t.MakeRootTransform(), parent);
        t.Build(*root);
        // Set inside the scope, so Awake already sees the final pose, which is in world space even
        // under a parent.
        root->transform()->SetPositionAndRotation(position, rotation);
    }
    return root;
}

// Hands out rising numbers that sort the step lists, so a component switched off and on again
// returns to its old place in the order.
void World::RegisterComponent(Component& c) {
    if (c.isTransform_) return;
    c.order_ = nextOrder_++;
}

// Brings the step lists in line with Runs, and does nothing when listed_ already agrees. It has to
// follow a change to anything Runs reads.
void World::UpdateListed(Component& c) {
    const bool want = !c.isTransform_ && Runs(&c);
    if (want == c.listed_) return;
    c.listed_ = want;
    for (int h = 0; h < kFrameHookCount; ++h) {
        if (!(c.hooks_ & (1u << h))) continue;
        std::vector<Component*>& list = stepLists_[h];
        const auto at = std::lower_bound(list.begin(), list.end(), c.order_,
                                         [](const Component* a, long order) { return a->order_ < order; });
        const long index = at - list.begin();
        if (want) {
            list.insert(at, &c);
        } else {
            if (at == list.end() || *at != &c) continue;
            list.erase(at);
        }
        // The list being walked: the walk goes on with the component after the current one.
        if (walking_ == &list && index <= walkIndex_) {
            // With the walk at 3, removing index 1 makes it 2, and the ++ leads to 3, where the
            // former 4 now stands. Inserting at 1 makes it 4, the current component's new place,
            // so that one is not called twice. Changes further on need no correction.
            if (want)
                ++walkIndex_;
            else
                --walkIndex_;  // -1 at the front: the walk's ++ brings it to 0
        }
    }
}

void World::RunStep(FrameHook hook) {
    // One walk per hook, so the call is chosen once and not for every component.
    switch (hook) {
        case kFixedUpdate:
            Walk(stepLists_[hook], [](Component& c) { c.FixedUpdate(); });
            break;
        case kUpdate:
            Walk(stepLists_[hook], [](Component& c) { c.Update(); });
            break;
        case kLateUpdate:
            Walk(stepLists_[hook], [](Component& c) { c.LateUpdate(); });
            break;
        case kFrameHookCount:
            break;
    }
}

// The position lives in walkIndex_ so that UpdateListed can correct it during a call, and the size
// is read again each time round. There is one walking_ and one walkIndex_, so a walk must end
// before another begins.
template <typename Call>
void World::Walk(const std::vector<Component*>& list, Call call) {
    walking_ = &list;
    for (walkIndex_ = 0; walkIndex_ < static_cast<long>(list.size()); ++walkIndex_) {
        Component* c = list[static_cast<size_t>(walkIndex_)];
        if (!Runs(c)) continue;  // queued for destruction: leaves the lists at the end of the frame
        call(*c);
    }
    walking_ = nullptr;
}

// Takes a component as far as it can go now: Awake once, even if disabled, then OnEnable if
// enabled, then a place in the queue for Start. Each flag is set before its callback, so a Wake
// from inside the callback does not repeat it.
void World::Wake(Component& c) {
    // Every way a waiting component can become able to start comes through here (activation,
    // enabling, adding), also inside a build scope.
    startsMayRun_ = true;
    if (buildDepth_ > 0 || c.isTransform_ || c.destroyQueued_) return;
    if (!c.gameObject_->activeInHierarchy_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        // Awake may deactivate the object or disable the component.
        if (!c.gameObject_->activeInHierarchy_ || c.destroyQueued_) return;
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
    if (!c.started_ && c.enabled_) {
        // One switched off and on before its Start is still waiting in the queue and must not
        // enter twice.
        const bool queued = std::any_of(pendingStart_.begin(), pendingStart_.end(),
                                        [&](const Ref<Component>& r) { return r.get() == &c; });
        if (!queued) pendingStart_.push_back(Ref<Component>(&c));
    }
}

// With a delay the object runs on, unmarked, until the call comes. The method can hold a raw
// pointer because it belongs to the object's own transform, whose calls DestroyTree cancels.
void World::Destroy(GameObject* object, float delay) {
    if (!object || object->destroyQueued_) return;
    if (delay > 0.0f) {
        // A delayed destroy is a delayed call on the object's transform.
        Transform* t = object->transform();
        if (!t->HasMethod("__destroy_object"))
            t->RegisterMethod("__destroy_object", [this, object] { Destroy(object); });
        Invoke(*t, "__destroy_object", delay, -1.0f);
        return;
    }
    MarkQueued(object);
    destroyQueue_.push_back(Ref<GameObject>(object));
}

void World::Destroy(Component* component, float delay) {
    if (!component || component->destroyQueued_) return;
    if (component->isTransform_) {
        Debug::LogError("Can't destroy the Transform of " + component->name() +
                        "; destroy the object instead");
        return;
    }
    if (delay > 0.0f) {
        Transform* t = component->transform();
        // The address gives each component a method of its own on the shared transform. That
        // method holds a Ref, since the component can go before the transform does.
        const std::string key =
            "__destroy_component_" + std::to_string(reinterpret_cast<uintptr_t>(component));
        Ref<Component> ref(component);
        t->RegisterMethod(key, [this, ref] {
            if (ref) Destroy(ref.get());
        });
        Invoke(*t, key, delay, -1.0f);
        return;
    }
    component->destroyQueued_ = true;
    ++component->gameObject_->componentsVersion_;
    GameObject::StructureChanged();
    componentDestroyQueue_.push_back(Ref<Component>(component));
}

// Only the top object is queued. The mark makes a later Destroy on a descendant return at once, as
// DestroyTree gets to it through children_.
void World::MarkQueued(GameObject* go) {
    // The whole tree stops updating and stops being found from now on.
    go->destroyQueued_ = true;
    for (Transform* child : go->transform_->children_) MarkQueued(child->gameObject());
}

bool World::Runs(const Component* c) {
    // Asked for every component of every step: isActiveAndEnabled() spelt out, without a call.
    const GameObject* go = c->gameObject_;
    return c->started_ && !c->destroyQueued_ && !go->destroyQueued_ && c->enabled_ && go->activeInHierarchy_;
}

void World::DestroyTree(GameObject* go) {
    if (go->destroyed_) return;
    go->destroyed_ = true;
    go->destroyQueued_ = true;
    // Children first, so a parent's OnDestroy still finds itself whole but its children gone. The
    // list is copied (callbacks may change it) onto a stack kept between destructions.
    const auto& kids = go->transform_->children_;
    // Each level uses the stretch from base to end, then cuts the stack back to base. Two children
    // take 0 and 1; three children of the first take 2 to 4 and are gone before the second is
    // reached. Indexes are used because deeper levels can make the vector grow and move.
    const size_t base = destroyStack_.size();
    destroyStack_.insert(destroyStack_.end(), kids.begin(), kids.end());
    const size_t end = destroyStack_.size();
    for (size_t i = base; i < end; ++i) DestroyTree(destroyStack_[i]->gameObject());
    destroyStack_.resize(base);
    // The transform is not skipped here: delayed destroys are calls on it, and one left behind
    // would name a freed object.
    for (auto& c : go->components_) {
        c->destroyQueued_ = true;
        StopSequences(*c);
        CancelInvoke(*c);
    }
    ++go->componentsVersion_;  // what was found on it is gone
    GameObject::StructureChanged();
    // All of the object's OnDisable calls come before its first OnDestroy. A component that never
    // woke gets neither.
    for (auto& c : go->components_) {
        if (c->isTransform_) continue;
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    for (auto& c : go->components_)
        if (!c->isTransform_ && c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
}

// Unlinks after the callbacks, which can thus still reach the parent. Descendants stay linked, as
// they are freed in the same pass.
void World::DestroyNow(GameObject* go) {
    if (go->destroyed_) return;
    DestroyTree(go);
    if (Transform* p = go->transform_->parent_) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), go->transform_), siblings.end());
        p->ChildrenChanged();
        go->transform_->parent_ = nullptr;
    } else {
        RemoveRoot(go);
    }
}

void World::DestroyComponentNow(Component* c) {
    StopSequences(*c);
    CancelInvoke(*c);
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
}

namespace {
// Gives an emptied list's room back to the queue it was taken from, when nothing was queued since.
template <class T>
void KeepRoom(std::vector<T>& queue, std::vector<T>& taken) {
    taken.clear();
    if (queue.empty() && queue.capacity() < taken.capacity()) queue.swap(taken);
}
}  // namespace

// Each pass works on lists swapped out of the queues, so whatever callbacks destroy lands in the
// queues for the next pass. Within a pass the order matters: callbacks, then clearing the step
// lists and pending starts, then freeing, because the step lists hold raw pointers.
void World::FlushDestroyed() {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
    // Callbacks may destroy more; loop until the queues stay empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(componentDestroyQueue_);
        for (const auto& ref : comps)
            if (Component* c = ref.get()) DestroyComponentNow(c);
        std::vector<Ref<GameObject>> gos;
        gos.swap(destroyQueue_);
        for (const auto& ref : gos)
            if (GameObject* go = ref.get()) DestroyNow(go);
        for (std::vector<Component*>& list : stepLists_)
            list.erase(
                std::remove_if(list.begin(), list.end(), [](Component* c) { return c->destroyQueued_; }),
                list.end());
        pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                           [](const Ref<Component>& r) { return !r || r->destroyQueued_; }),
                            pendingStart_.end());
        if (!comps.empty() || !gos.empty()) GameObject::StructureChanged();  // freed below
        for (const auto& ref : comps)
            if (Component* c = ref.get()) {
                auto& list = c->gameObject_->components_;
                list.erase(std::remove_if(list.begin(), list.end(),
                                          [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                           list.end());
            }
        // Free every object whose destruction was queued (descendants included).
        for (size_t i = 0; i < objects_.size();) {
            if (objects_[i]->destroyed_) {
                // The last object fills the gap and i stays, so it is checked next: of A, B, C
                // with B destroyed, C moves to index 1. The order of objects_ is not kept.
                objects_[i] = std::move(objects_.back());
                objects_.pop_back();
            } else {
                ++i;
            }
        }
        // The queues keep their room for the next destructions.
        KeepRoom(destroyQueue_, gos);
        KeepRoom(componentDestroyQueue_, comps);
    }
}

void World::AddRoot(GameObject* go) {
    roots_.push_back(go);
}

void World::RemoveRoot(GameObject* go) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
}

// Finds inactive objects too, unlike Find. When several roots share the first name, they are tried
// in turn until the rest of the path fits.
GameObject* World::FindByPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->destroyQueued_ || root->name != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

namespace {
// Goes depth first, and an inactive or queued object hides everything below it. An empty name or
// tag is not compared, so Find with an empty name gives null.
GameObject* FindInTree(GameObject* go, std::string_view name, std::string_view tag) {
    if (!go->activeInHierarchy() || go->destroyQueued()) return nullptr;
    if ((!name.empty() && go->name == name) || (!tag.empty() && go->tag == tag)) return go;
    for (Transform* child : go->transform()->children())
        if (GameObject* found = FindInTree(child->gameObject(), name, tag)) return found;
    return nullptr;
}
}  // namespace

GameObject* World::Find(std::string_view name) const {
    for (GameObject* root : roots_)
        if (GameObject* go = FindInTree(root, name, {})) return go;
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (GameObject* root : roots_)
        if (GameObject* go = FindInTree(root, {}, tag)) return go;
    return nullptr;
}

int World::AddPhaseHook(FramePhase phase, std::function<void()> fn) {
    const int id = nextHookId_++;
    hooks_.push_back({id, phase, std::make_unique<const std::function<void()>>(std::move(fn))});
    return id;
}

void World::RemovePhaseHook(int id) {
    const auto it =
        std::find_if(hooks_.begin(), hooks_.end(), [id](const PhaseHook& h) { return h.id == id; });
    if (it == hooks_.end()) return;
    // A running hook may be the one removed: it goes once the phase is over.
    if (runningPhases_ > 0) {
        it->id = 0;
        hooksRemoved_ = true;
    } else {
        hooks_.erase(it);
    }
}

void World::RunPhase(FramePhase phase) {
    ++runningPhases_;
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase && hooks_[i].id != 0) (*hooks_[i].fn)();
    if (--runningPhases_ > 0 || !hooksRemoved_) return;
    hooksRemoved_ = false;
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const PhaseHook& h) { return h.id == 0; }),
                 hooks_.end());
}

void World::RunPendingStarts() {
    // Components woken and then switched off before their Start wait here, often for good: with
    // no wake since the last pass, none of them can start now.
    if (!startsMayRun_) return;
    startsMayRun_ = false;  // before the Starts, which may wake others
    size_t write = 0;
    // The list is packed in place: with A off, B ready and C off, A stays at 0, B starts and is
    // dropped, and C moves to 1. Components woken by a Start join at the end and are reached in
    // this same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c || c->destroyQueued_ || c->gameObject_->destroyQueued_ || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            if (write != i) pendingStart_[write] = std::move(pendingStart_[i]);
            ++write;
            continue;
        }
        // Runs asks for started_, so it must be set before UpdateListed. The component is then
        // listed for the step that Tick runs next.
        c->started_ = true;
        UpdateListed(*c);
        c->Start();
    }
    pendingStart_.resize(write);
}

void World::Tick(float realDeltaSeconds) {
    MakeCurrent();
    TimeState& t = time_;
    // With a maximum of 0.1 and a timeScale of 0.5, a stall of 0.3 gives 0.1 unscaled and 0.05
    // scaled; a negative delta counts as 0.
    t.unscaledDeltaTime = std::clamp(realDeltaSeconds, 0.0f, t.maximumDeltaTime);
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    t.unscaledTime += t.unscaledDeltaTime;
    ++t.frameCount;

    input_.BeginFrame();
    RunPhase(FramePhase::Input);

    // Fixed steps in game time.
    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    const float frameDelta = t.deltaTime;
    // A frame of 0.05 with steps of 0.02 runs two and leaves 0.01 for the next frame. The 1e-7
    // admits a step that rounding has left a hair short.
    while (t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime && steps < t.maxFixedStepsPerFrame) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        ++steps;
        t.inFixedStep = true;
        // Code in a fixed step reads the step's length as deltaTime; the frame's value is put back
        // afterwards for Update.
        t.deltaTime = t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        RunPendingStarts();
        RunStep(kFixedUpdate);
        RunPhase(FramePhase::Physics);
        t.inFixedStep = false;
        t.deltaTime = frameDelta;
    }
    // A long stall drops the steps it could not run instead of running them later in a burst.
    if (steps == t.maxFixedStepsPerFrame && t.fixedAccumulator > t.fixedDeltaTime) t.fixedAccumulator = 0.0;

    t.time += t.deltaTime;

    RunPendingStarts();
    RunStep(kUpdate);

    RunSequences(false);
    RunDelayedCalls();
    RunPhase(FramePhase::Animation);

    RunPendingStarts();
    RunStep(kLateUpdate);

    RunPhase(FramePhase::Draw);
    RunSequences(true);
    // Comes after Draw, so objects destroyed earlier in the frame stay in memory until here. What
    // an AfterFrame hook destroys waits for the next flush.
    FlushDestroyed();
    RunPhase(FramePhase::AfterFrame);
}

// The flag lets the destructor call this again after an explicit call. Objects get OnDisable and
// OnDestroy while hooks and services still exist; services go last, newest first.
void World::Shutdown() {
    if (shuttingDown_) return;
    shuttingDown_ = true;
    MakeCurrent();
    sequences_.clear();
    delayed_.clear();
    const auto roots = roots_;
    for (GameObject* root : roots) Destroy(root);
    FlushDestroyed();
    objects_.clear();
    roots_.clear();
    for (std::vector<Component*>& list : stepLists_) list.clear();
    hooks_.clear();
    while (!services_.empty()) services_.pop_back();
}

// Game-facing helpers on the current world.
GameObject* Instantiate(const Template& t, Transform* parent) {
    // Needs a current world, while Destroy below asks the object for its own.
    return World::Current()->Instantiate(t, parent);
}
GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return World::Current()->Instantiate(t, position, rotation, parent);
}
void Destroy(GameObject* object, float delay) {
    if (object) object->world().Destroy(object, delay);
}
void Destroy(Component* component, float delay) {
    if (component) component->world().Destroy(component, delay);
}

}  // namespace engine
