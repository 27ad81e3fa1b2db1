/*
 * Enabled lights register with the world's RenderScene, and sun() returns the first one listed
 * there.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderScene.h"
#include "engine/scene/GameObject.h"

namespace engine {

Vector3 Light::direction() const {
    return transform()->forward();
}

// Without a current world, a scene or an enabled light the result is nullptr, so callers must
// check.
Light* Light::sun() {
    World* w = World::Current();
    if (!w) return nullptr;
    const RenderScene* scene = w->FindService<RenderScene>();
    return scene && !scene->lights().empty() ? scene->lights().front() : nullptr;
}

void Light::OnEnable() {
    world().GetService<RenderScene>().Add(this);
}
void Light::OnDisable() {
    world().GetService<RenderScene>().Remove(this);
}

}  // namespace engine
