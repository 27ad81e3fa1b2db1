#pragma once
// Sounds made by code: tones, glides and noise laid into a clip as layers with their own envelope,
// then shaped as a whole (envelope, low-pass, mixes, peak, a seamless loop). Mono at 48 kHz unless
// asked.
//
//   auto hit = Synth::Silence("NORMAL_HIT", 0.25f);
//   Synth::AddTone(*hit, {.seconds = 0.25f, .gain = 0.7f, .attack = 0.002f, .decay = 0.06f, .from = 220, .to
//   = 110}); Synth::AddNoise(*hit, {.seconds = 0.25f, .attack = 0.001f, .decay = 0.03f, .cutoff = 3500, .seed
//   = 11}); Synth::Normalize(*hit, 1.0f);
//
// The same calls always give the same samples (noise draws from a stream of its own, seeded by the
// layer, so making sounds never moves the game's random stream).
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine::Synth {

inline constexpr int kDefaultRate = 48000;
inline constexpr float kNoDecay = std::numeric_limits<float>::infinity();

enum class Wave { Sine, Square, Triangle, Saw };

// Frames in `seconds` at `rate`, rounded to the nearest (never below 0).
int Frames(float seconds, int rate = kDefaultRate);

// One layer of a sound: it starts at `start` and lasts `seconds` (what does not fit in the clip is
// cut), rises linearly over `attack` seconds, then decays exponentially with the time constant
// `decay` (kNoDecay: it holds). A tone's pitch glides exponentially from `from` to `to` Hz; noise
// is white, through a one-pole low-pass at `cutoff` Hz (0: unfiltered), drawn with `seed`.
struct Layer {
    float start = 0.0f, seconds = 0.0f;
    float gain = 1.0f, attack = 0.0f, decay = kNoDecay;
    float from = 440.0f, to = 440.0f;
    Wave wave = Wave::Sine;
    float cutoff = 0.0f;
    uint32_t seed = 1;
};
// Both add into every channel of the clip.
void AddTone(AudioClip& clip, const Layer& layer);
void AddNoise(AudioClip& clip, const Layer& layer);

std::shared_ptr<AudioClip> Silence(std::string name, float seconds, int channels = 1,
                                   int rate = kDefaultRate);
std::shared_ptr<AudioClip> Tone(std::string name, float frequency, float seconds, Wave wave = Wave::Sine,
                                float volume = 0.5f, int rate = kDefaultRate);
// Frequency glides exponentially from `from` to `to` over the clip.
std::shared_ptr<AudioClip> Sweep(std::string name, float from, float to, float seconds,
                                 Wave wave = Wave::Sine, float volume = 0.5f, int rate = kDefaultRate);
// White noise.
std::shared_ptr<AudioClip> Noise(std::string name, float seconds, float volume = 0.5f, uint32_t seed = 1,
                                 int rate = kDefaultRate);

// Shapes the whole clip: rises over `attack`, falls to `sustain` (0..1) over `decay`, holds, and
// falls to silence over the last `release` seconds.
void Envelope(AudioClip& clip, float attack, float decay, float sustain, float release);
// Falls linearly to silence over the last `seconds`, so a clip never ends with a click.
void FadeOut(AudioClip& clip, float seconds);
// One-pole low-pass filter (muffles noise into a crowd or a thud).
void LowPass(AudioClip& clip, float cutoffHz);
// Adds `source` (mono or same channel count, same rate) times `gain` into `target` from `atSeconds`
// on; what does not fit is cut.
void MixInto(AudioClip& target, const AudioClip& source, float gain = 1.0f, float atSeconds = 0.0f);
// Scales the clip so its loudest sample is `peak`.
void Normalize(AudioClip& clip, float peak = 0.9f);
// The clip `fadeSeconds` shorter, its last `fadeSeconds` cross-faded into its start, so that played
// in a loop it has no seam.
std::shared_ptr<AudioClip> SeamlessLoop(const AudioClip& clip, float fadeSeconds);

}  // namespace engine::Synth
