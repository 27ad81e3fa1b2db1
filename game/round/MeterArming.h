#pragma once
// Shows that the meter is not yet taking taps: the needle is drawn dimmed for the meter's first
// second and in its own colour once a tap counts.
#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

class MeterArming : public engine::Component {
  public:
    // Settings the scene fills.
    engine::Ref<engine::Renderer> _Needle;
    engine::Color armedColor = engine::Color::white();
    engine::Color armingColor = engine::Color(0.45f, 0.45f, 0.45f, 1.0f);

    void LateUpdate() override;
};
