#pragma once
// The start scene's sound: an "AudioHandler" object with the game's mixer (groups SFX, Music and
// Commentary under Master; "MasterVol" and one volume parameter per group; snapshots for pause,
// normal play and the quieter crowd) and clip tables filled with the sounds made by code.
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/audio/AudioHandler.h"

// Call inside a build scope, or the handler wakes before its fields are set.
AudioHandler* BuildAudioHandler(engine::World& world, engine::Transform* parent = nullptr);
