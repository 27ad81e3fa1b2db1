/*
 * Forwards most of a component's work to its GameObject and World, and keeps two name tables of
 * its own. RegisterMethod and RegisterSequence fill them; CallMethod and the named StartCoroutine
 * search them from the front. Running sequences and delayed calls are handed to the world.
 * gameObject_ is null until the component is attached, so a constructor can register names but
 * can't reach the world.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Transform* Component::transform() const {
    return gameObject_->transform();
}
World& Component::world() const {
    return gameObject_->world();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->tag == t;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    // A transform can't be switched off, and setting the current value again does nothing, so the
    // hooks don't repeat.
    if (enabled_ == value || isTransform_) return;
    enabled_ = value;
    gameObject_->world().UpdateListed(*this);
    // On an inactive object the hooks wait: once it becomes active, UpdateActiveInHierarchy calls
    // Wake for the component.
    if (!gameObject_->activeInHierarchy() || !awoken_ || destroyQueued_) return;
    if (value) {
        gameObject_->world().Wake(*this);
    } else if (enabledCalled_) {
        // Cleared before the call, so deactivating the object from inside OnDisable doesn't run
        // the hook a second time.
        enabledCalled_ = false;
        OnDisable();
    }
}

SequenceHandle Component::StartCoroutine(Sequence seq) {
    return world().StartSequence(*this, std::move(seq));
}

SequenceHandle Component::StartCoroutine(std::string_view registeredName) {
    for (const auto& s : sequences_)
        if (s.name == registeredName) return world().StartSequence(*this, s.fn(), s.name);
    Debug::LogError("Coroutine '" + std::string(registeredName) +
                    "' couldn't be started: no sequence of that name on " + name());
    return {};
}

void Component::StopCoroutine(const SequenceHandle& handle) {
    world().StopSequence(handle);
}
void Component::StopCoroutine(std::string_view registeredName) {
    world().StopSequences(*this, registeredName);
}
void Component::StopAllCoroutines() {
    world().StopSequences(*this);
}

void Component::Invoke(std::string_view method, float delaySeconds) {
    // The -1 stands in the place of a repeat interval, which a single call doesn't have.
    world().Invoke(*this, method, delaySeconds, -1.0f);
}
void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    world().Invoke(*this, method, delaySeconds, repeatSeconds);
}
void Component::CancelInvoke() {
    world().CancelInvoke(*this);
}
void Component::CancelInvoke(std::string_view method) {
    // An empty name does nothing; cancelling without a name goes through the other overload.
    if (!method.empty()) world().CancelInvoke(*this, method);
}
bool Component::IsInvoking(std::string_view method) const {
    return !method.empty() && world().IsInvoking(*this, method);
}
bool Component::IsInvoking() const {
    return world().IsInvoking(*this);
}

// Registering a name again replaces its function, so a name has at most one entry and searches can
// stop at the first match.
void Component::RegisterMethod(std::string name_, std::function<void()> fn) {
    for (auto& m : methods_)
        if (m.name == name_) {
            m.fn = std::move(fn);
            return;
        }
    methods_.push_back({std::move(name_), std::move(fn)});
}

void Component::RegisterSequence(std::string name_, std::function<Sequence()> fn) {
    for (auto& s : sequences_)
        if (s.name == name_) {
            s.fn = std::move(fn);
            return;
        }
    sequences_.push_back({std::move(name_), std::move(fn)});
}

bool Component::CallMethod(std::string_view name_) {
    for (const auto& m : methods_)
        if (m.name == name_) {
            m.fn();
            return true;
        }
    return false;
}

bool Component::HasMethod(std::string_view name_) const {
    for (const auto& m : methods_)
        if (m.name == name_) return true;
    return false;
}

}  // namespace engine
