#pragma once
// The camera rig of the start scene: the main camera with its CameraScript, the three view points
// (meter tap, level-up, bat selection), the cloud layer and the follow tuning. The batsman stands
// at the origin on the ground (y = -13.5) facing +Z.
#include "engine/scene/World.h"

class CameraScript;

// Builds the rig; `target` is the object followed during a shot (the ball).
CameraScript* BuildCameraRig(engine::World& world, engine::GameObject* target);
