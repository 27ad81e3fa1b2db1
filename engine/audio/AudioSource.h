#pragma once
// A player of one clip at a time, on an object.
//
//   AudioSource* music = gameObject()->AddComponent<AudioSource>();
//   music->playOnAwake = false;
//   music->outputAudioMixerGroup = mixer->FindGroup("Music");
//   music->clip = theme;
//   music->loop = true;
//   music->Play();
//
// Playback time is real (unscaled) time and runs in headless runs too: a one-second clip is playing
// for one second after Play and then stops by itself. Changing `clip` while it plays stops it.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
  public:
    // Settings.
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;  // 0..1
    bool mute = false;
    // Play as soon as the object becomes active (also on every later activation).
    bool playOnAwake = true;
    // The mixer group it plays into; the sound goes straight to the output when empty.
    AudioMixerGroup outputAudioMixerGroup;

    // Starts the clip from its beginning (again, when it plays). Nothing happens without a clip.
    void Play();
    // Starts it after `delay` seconds; isPlaying() is true from now on.
    void PlayDelayed(float delay);
    void Stop();
    // Holds the place; UnPause goes on from there.
    void Pause();
    void UnPause();
    bool isPlaying() const { return state_ == State::Playing || state_ == State::Waiting; }
    bool isPaused() const { return state_ == State::Paused; }
    // Seconds into the clip.
    float time() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    enum class State { Stopped, Waiting, Playing, Paused };

    void Begin(float delay);

    AudioSystem* system_ = nullptr;
    uint32_t voiceId_ = 0;
    uint32_t generation_ = 0;
    State state_ = State::Stopped;
    State pausedFrom_ = State::Stopped;
    double position_ = 0.0;  // frames into playingClip_
    double wait_ = 0.0;      // seconds before a delayed start
    long startedFrame_ = -1;
    std::shared_ptr<AudioClip> playingClip_;
};

}  // namespace engine
