#pragma once
// What makes an object visible: a list of materials, one per sub-mesh, and how it takes part in
// shadows. Disabling the component hides the object and its shadow; ShadowsOnly hides the object
// but keeps its shadow (scenery moved out of the camera's way).
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class Mesh;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class Renderer : public Component {
  public:
    // Settings.
    std::vector<Material> materials;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    // The first material; one is added (white) when the list is empty.
    Material& material();
    const Material* firstMaterial() const { return materials.empty() ? nullptr : &materials.front(); }
    // Shorthand for a single-material renderer: sets the first material's colour.
    void SetColor(const Color& c) { material().color = c; }

    // What to draw, or nullptr when there is nothing.
    virtual const Mesh* mesh() const = 0;
    // The mesh's box in world space (empty at the object's position without a mesh).
    Bounds bounds() const;
    bool castsShadows() const { return shadowCastingMode != ShadowCastingMode::Off; }
    bool drawsSurface() const { return shadowCastingMode != ShadowCastingMode::ShadowsOnly; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
