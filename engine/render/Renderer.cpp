/*
 * Keeps a renderer in the world's RenderScene from OnEnable to OnDisable, and gets world-space
 * bounds by transforming the mesh's own box with the object's matrix.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Mesh.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/GameObject.h"

namespace engine {

Material& Renderer::material() {
    if (materials.empty()) materials.emplace_back();
    // Points into materials, so growing that vector can leave the reference dangling.
    return materials.front();
}

Bounds Renderer::bounds() const {
    const Mesh* m = mesh();
    if (!m) return Bounds(transform()->position(), Vector3::zero());
    return m->bounds().Transformed(transform()->localToWorldMatrix());
}

void Renderer::OnEnable() {
    world().GetService<RenderScene>().Add(this);
}
void Renderer::OnDisable() {
    world().GetService<RenderScene>().Remove(this);
}

}  // namespace engine
