/*
 * Joins components to an object and carries active-state changes down the tree. Attaching stores
 * the class facts on the component before the world registers it, and wakes it only if the object
 * is active in the hierarchy. Switching an object recomputes the effective state, waking or
 * disabling its components before moving on to its children.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name_, std::unique_ptr<Transform> transform)
    : name(std::move(name_)), world_(&world) {
    transform->gameObject_ = this;
    transform->isTransform_ = true;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c, ClassInfo info) {
    c->gameObject_ = this;
    c->hooks_ = info.hooks;
    c->contactCallbacks_ = info.contactCallbacks;
    c->kinds_ = info.kinds;
    kinds_ |= info.kinds;
    Component& ref = *c;
    components_.push_back(std::move(c));
    ++componentsVersion_;
    StructureChanged();
    world_->RegisterComponent(ref);
    if (activeInHierarchy_) world_->Wake(ref);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Transform* p = transform_->parent();
    if (p) p->ChildrenChanged();
    // A root counts as having an active parent.
    UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = activeSelf_ && parentActive;
    // Ends the descent: a child switched off itself stays inactive when its parent wakes, so its
    // subtree is left alone.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (size_t i = 0; i < components_.size(); ++i) world_->UpdateListed(*components_[i]);
    // Index loops: a callback may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->isTransform_ || c->destroyQueued_) continue;
        if (now) {
            world_->Wake(*c);
        } else {
            if (c->enabledCalled_) {
                // Cleared before the call, so a callback that switches the object again cannot
                // cause a second OnDisable for one OnEnable.
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            world_->StopSequences(*c);
        }
    }
    const auto& kids = transform_->children();
    for (size_t i = 0; i < kids.size(); ++i) kids[i]->gameObject()->UpdateActiveInHierarchy(now);
}

bool GameObject::SendMessage(std::string_view method) const {
    bool any = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // No early exit: one success makes the result true, but later components are still called.
        if (!c->destroyQueued_ && c->CallMethod(method)) any = true;
    }
    return any;
}

}  // namespace engine
