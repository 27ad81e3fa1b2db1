/*
 * Finds the object's MeshFilter once, retrying while there is none, and reads its current mesh on
 * each call.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/GameObject.h"

namespace engine {

const Mesh* MeshRenderer::mesh() const {
    if (!filter_) filter_ = GetComponent<MeshFilter>();
    return filter_ ? filter_->mesh.get() : nullptr;
}

}  // namespace engine
