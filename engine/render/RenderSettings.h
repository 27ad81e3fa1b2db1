#pragma once
// The look of the world around the objects: the sky, the ambient light and the distance fog. The
// fog is tied to the camera's far clip plane and fades into the sky's horizon colour, so the far
// clip plane never shows as a hard edge even when the game moves it.
//
//   auto& look = world.GetService<RenderSettings>();
//   look.skyHorizonColor = Color::FromBytes(190, 225, 255);
#include "engine/core/Color.h"
#include "engine/scene/World.h"

namespace engine {

class RenderSettings : public Service {
  public:
    explicit RenderSettings(World&) {}

    Color skyTopColor = Color::FromBytes(70, 140, 230);
    Color skyHorizonColor = Color::FromBytes(185, 220, 250);
    // Light that reaches surfaces facing away from the sun.
    Color ambientLight = Color(0.45f, 0.47f, 0.52f);

    bool fog = true;
    // Linear fog from this fraction of the far clip plane to its end, in the horizon colour.
    float fogStartFraction = 0.45f;
    float fogEndFraction = 0.97f;

    // How far from the camera shadows are drawn, in metres (a smaller range gives sharper shadows).
    float shadowDistance = 60.0f;

    float fogStart(float farClip) const { return farClip * fogStartFraction; }
    float fogEnd(float farClip) const { return farClip * fogEndFraction; }
};

}  // namespace engine
