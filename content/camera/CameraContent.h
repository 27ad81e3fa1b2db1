#pragma once
// The camera rig of the start scene: the main camera with its CameraScript, the three view points
// (meter tap, level-up, bat selection), the cloud layer and the follow tuning. The views expect the
// batsman on the ground at kBatsmanPosition, hitting towards +Z.
#include "engine/core/Vector3.h"
#include "engine/scene/World.h"
#include "game/camera/QVNCamContainer.h"

class CameraScript;

inline constexpr engine::Vector3 kBatsmanPosition{0.0f, -13.5f, 0.0f};

// How the camera follows the ball, by the ball's speed.
QVNCamContainer FollowTuning();

// Builds the rig; `target` is the object followed during a shot (the ball). The camera starts at
// the meter-tap view.
CameraScript* BuildCameraRig(engine::World& world, engine::GameObject* target);
