/*
 * Reads a template's shared data with a fallback for each part, so that an empty template still
 * gives one bare object with an empty name.
 */
#include "engine/scene/Template.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

const std::string& Template::name() const {
    static const std::string empty;
    return impl_ ? impl_->name : empty;
}

void Template::Build(GameObject& root) const {
    if (impl_ && impl_->build) impl_->build(root);
}

std::unique_ptr<Transform> Template::MakeRootTransform() const {
    if (impl_ && impl_->makeRoot) return impl_->makeRoot();
    return std::make_unique<Transform>();
}

}  // namespace engine
