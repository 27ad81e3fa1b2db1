#pragma once
// The game's sounds, made by code: short tones and noise shaped by envelopes. Each function gives
// mono samples at the given rate peaking at full scale (the game plays each at its own level,
// SoundLevels.h); the same call always gives the same samples.
#include <vector>

namespace sounds {

inline constexpr int kSampleRate = 48000;

std::vector<float> BatHit(int sampleRate = kSampleRate);
std::vector<float> PerfectHit(int sampleRate = kSampleRate);
std::vector<float> Bounce(int sampleRate = kSampleRate);
std::vector<float> Coin(int sampleRate = kSampleRate);
std::vector<float> Pickup(int sampleRate = kSampleRate);
std::vector<float> Unlock(int sampleRate = kSampleRate);
std::vector<float> Button(int sampleRate = kSampleRate);
std::vector<float> Upgrade(int sampleRate = kSampleRate);
std::vector<float> Popup(int sampleRate = kSampleRate);
std::vector<float> Distance(int sampleRate = kSampleRate);
// A fanfare that loops cleanly (about 4 s).
std::vector<float> LevelUpMusic(int sampleRate = kSampleRate);
// Crowd murmur that loops cleanly (about 4 s).
std::vector<float> Crowd(int sampleRate = kSampleRate);

}  // namespace sounds
