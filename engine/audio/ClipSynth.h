#pragma once
// Sounds made by code: tones, sweeps, noise, envelopes and mixes, all mono at 48 kHz unless asked.
//
//   auto bounce = Synth::Sweep("BALL_BOUNCE", 180.0f, 90.0f, 0.15f, Synth::Wave::Sine, 0.6f);
//   Synth::Envelope(*bounce, 0.002f, 0.05f, 0.3f, 0.08f);
//
// The same arguments always give the same samples (noise has its own seeded generator).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine::Synth {

inline constexpr int kDefaultRate = 48000;

enum class Wave { Sine, Square, Triangle, Saw };

std::shared_ptr<AudioClip> Silence(std::string name, float seconds, int channels = 1, int rate = kDefaultRate);
std::shared_ptr<AudioClip> Tone(std::string name, float frequency, float seconds, Wave wave = Wave::Sine,
                                float volume = 0.5f, int rate = kDefaultRate);
// Frequency glides exponentially from `from` to `to` over the clip.
std::shared_ptr<AudioClip> Sweep(std::string name, float from, float to, float seconds, Wave wave = Wave::Sine,
                                 float volume = 0.5f, int rate = kDefaultRate);
// White noise.
std::shared_ptr<AudioClip> Noise(std::string name, float seconds, float volume = 0.5f, uint32_t seed = 1,
                                 int rate = kDefaultRate);

// Shapes the whole clip: rises over `attack`, falls to `sustain` (0..1) over `decay`, holds, and
// falls to silence over the last `release` seconds.
void Envelope(AudioClip& clip, float attack, float decay, float sustain, float release);
// One-pole low-pass filter (muffles noise into a crowd or a thud).
void LowPass(AudioClip& clip, float cutoffHz);
// Adds `source` (mono or same channel count, same rate) times `gain` into `target` from `atSeconds`
// on; what does not fit is cut.
void MixInto(AudioClip& target, const AudioClip& source, float gain = 1.0f, float atSeconds = 0.0f);
// Scales the clip so its loudest sample is `peak`.
void Normalize(AudioClip& clip, float peak = 0.9f);

}  // namespace engine::Synth
