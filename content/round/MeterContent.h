#pragma once
// The power meter: an arc of coloured bands hanging in the lower part of the view, with the marker
// needle that sweeps across it. It rides with the camera, so it faces the player from every view.
#include "engine/core/AnimationCurve.h"
#include "engine/scene/World.h"

class GameManager;

// Builds the meter under `camera` and sets the meter's settings of `gm` (angles, bands, speed,
// curve, marker and parent).
void BuildMeter(engine::World& world, engine::Transform* camera, GameManager& gm);
// The marker sweeps from minus this angle to this angle (degrees, 0 straight up).
float MeterEndAngle();
