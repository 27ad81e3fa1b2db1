#pragma once
// The game's sounds, made by code: short tones and noise shaped by envelopes. Each function gives
// mono samples at the given rate peaking at full scale (the game plays each at its own level,
// SoundLevels.h); the same call always gives the same samples.
#include <cstddef>
#include <vector>

namespace sounds {

inline constexpr int kSampleRate = 48000;

// How long each sound is, known without making it: a run that plays nothing takes silent clips of
// these lengths instead (GameAudio.cpp), so every sound lasts as long as when it is heard.
constexpr size_t Frames(float seconds, int sampleRate = kSampleRate) {
    return static_cast<size_t>(seconds * static_cast<float>(sampleRate));
}
inline constexpr float kBatHitSeconds = 0.25f;
inline constexpr float kPerfectHitSeconds = 0.6f;
inline constexpr float kBounceSeconds = 0.15f;
inline constexpr float kCoinSeconds = 0.4f;
inline constexpr float kPickupSeconds = 0.12f;
inline constexpr float kUnlockSeconds = 0.9f;
inline constexpr float kButtonSeconds = 0.05f;
inline constexpr float kUpgradeSeconds = 0.35f;
inline constexpr float kPopupSeconds = 0.3f;
inline constexpr float kDistanceSeconds = 0.7f;
inline constexpr float kLevelUpMusicSeconds = 4.0f;  // 16 eighth notes at 120 bpm
inline constexpr float kCrowdSeconds = 4.0f;         // less the cross-fade of its loop
constexpr size_t CrowdFrames(int sampleRate = kSampleRate) {
    return Frames(kCrowdSeconds, sampleRate) - static_cast<size_t>(sampleRate / 20);
}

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
