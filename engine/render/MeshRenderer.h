#pragma once
// Draws the mesh of the MeshFilter on the same object with this renderer's materials.
//
//   auto* go = world.CreateGameObject("Ground");
//   go->AddComponent<MeshFilter>(Mesh::Box({40, 1, 40}));
//   go->AddComponent<MeshRenderer>(Material(Color::green()));
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"

namespace engine {

class MeshRenderer final : public Renderer {
  public:
    MeshRenderer() = default;
    explicit MeshRenderer(Material m) { materials.push_back(std::move(m)); }

    const Mesh* mesh() const override;

  private:
    mutable Ref<MeshFilter> filter_;
};

}  // namespace engine
