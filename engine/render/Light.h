#pragma once
// The sun: a directional light shining along its object's forward axis, with shadows.
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

class Light final : public Component {
  public:
    LightType type = LightType::Directional;
    Color color = Color(1.0f, 0.96f, 0.88f);
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    // How dark a shadow is: 0 none, 1 only ambient light.
    float shadowStrength = 0.8f;

    // The direction the light travels, in world space.
    Vector3 direction() const;
    // The first enabled light of the current world, or nullptr.
    static Light* sun();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
