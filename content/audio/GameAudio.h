#pragma once
// The start scene's sound: an "AudioHandler" object with the game's mixer (groups SFX, Music and
// Commentary under Master; "MasterVol" and one volume parameter per group; snapshots for pause,
// normal play and the quieter crowd) and clip tables filled with the sounds made by code.
#include <span>
#include <string>

#include "content/audio/SynthesizedSounds.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/audio/AudioHandler.h"

// A sound made by code, what it is played as and how long it is.
struct SoundRecipe {
    SFXSoundNames effect = SFXSoundNames::NONE;     // an effect,
    MusicSoundNames music = MusicSoundNames::NONE;  // or music, or with neither the crowd
    sounds::Clip (*make)(int sampleRate) = nullptr;
    int frames = 0;
};
// Every sound of the handler's tables and its menu music, in that order.
std::span<const SoundRecipe> GameSoundRecipes();
// The clip's name: the effect's or the music's name, or "Crowd".
std::string SoundName(const SoundRecipe& recipe);

// Makes the sounds now, for a run that will play them (they are made once a run, on first use):
// safe on any thread, and the handler built later takes them as they are.
void MakeGameSounds();

// Call inside a build scope, or the handler wakes before its fields are set.
AudioHandler* BuildAudioHandler(engine::World& world, engine::Transform* parent = nullptr);
