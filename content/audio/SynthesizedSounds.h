#pragma once
// The game's sounds, made by code (engine/audio/ClipSynth.h): short tones and noise shaped by
// envelopes. Each recipe gives a mono clip at the given rate peaking at full scale (the game plays
// each at its own level, SoundLevels.h); the same call always gives the same samples.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"

namespace sounds {

inline constexpr int kSampleRate = engine::Synth::kDefaultRate;

// How long each sound is, known without making it: a run that plays nothing takes silent clips of
// these lengths instead (GameAudio.cpp), so every sound lasts as long as when it is heard.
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
inline constexpr float kMeterTapSeconds = 0.08f;
inline constexpr float kPurchaseSeconds = 0.55f;
inline constexpr float kBestDistanceSeconds = 0.8f;
inline constexpr float kLevelTargetSeconds = 1.1f;
inline constexpr float kBetweenRoundsSeconds = 8.0f;  // 16 beats at 120 bpm
inline constexpr float kLevelUpMusicSeconds = 4.0f;   // 16 eighth notes at 120 bpm
inline constexpr float kCrowdSeconds = 4.0f;          // less the cross-fade of its loop
inline constexpr float kCrowdLoopFadeSeconds = 0.05f;
inline int CrowdFrames(int sampleRate = kSampleRate) {
    return engine::Synth::Frames(kCrowdSeconds, sampleRate) -
           engine::Synth::Frames(kCrowdLoopFadeSeconds, sampleRate);
}

using Clip = std::shared_ptr<engine::AudioClip>;
Clip BatHit(int sampleRate = kSampleRate);
Clip PerfectHit(int sampleRate = kSampleRate);
Clip Bounce(int sampleRate = kSampleRate);
Clip Coin(int sampleRate = kSampleRate);
Clip Pickup(int sampleRate = kSampleRate);
Clip Unlock(int sampleRate = kSampleRate);
Clip Button(int sampleRate = kSampleRate);
Clip Upgrade(int sampleRate = kSampleRate);
Clip Popup(int sampleRate = kSampleRate);
Clip Distance(int sampleRate = kSampleRate);
Clip MeterTap(int sampleRate = kSampleRate);
Clip Purchase(int sampleRate = kSampleRate);
Clip BestDistance(int sampleRate = kSampleRate);
Clip LevelTarget(int sampleRate = kSampleRate);
// A soft plucked loop for the meter (8 s), its notes all over before the loop comes round.
Clip BetweenRounds(int sampleRate = kSampleRate);
// A fanfare that loops cleanly (about 4 s).
Clip LevelUpMusic(int sampleRate = kSampleRate);
// Crowd murmur that loops cleanly (about 4 s).
Clip Crowd(int sampleRate = kSampleRate);

}  // namespace sounds
