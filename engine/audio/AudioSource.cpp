/*
 * Moves a player between stopped, waiting, playing and paused, with both play calls starting
 * through Begin and disabling or destroying the component stopping it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

void AudioSource::Awake() {
    world().GetService<AudioSystem>().Add(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    if (system_) system_->Remove(*this);
}

void AudioSource::Begin(float delay) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source (" + name() + ")");
        return;
    }
    // Played while its scene is still being built: join the world's sound now.
    if (!system_) world().GetService<AudioSystem>().Add(*this);
    // Held apart from `clip` so that position_ is read against the clip it counts frames of, even
    // after `clip` is reassigned.
    playingClip_ = clip;
    position_ = 0.0;
    ++generation_;
    startedFrame_ = world().time().frameCount;
    if (delay > 0.0f) {
        wait_ = delay;
        state_ = State::Waiting;
    } else {
        wait_ = 0.0;
        state_ = State::Playing;
    }
}

void AudioSource::Play() {
    Begin(0.0f);
}
void AudioSource::PlayDelayed(float delay) {
    Begin(delay);
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    position_ = 0.0;
    wait_ = 0.0;
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    // Remembers whether it was waiting or playing, so a player paused during its delay goes back
    // to waiting and does not start early.
    pausedFrom_ = state_;
    state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ == State::Paused) state_ = pausedFrom_;
}

float AudioSource::time() const {
    if (!playingClip_ || state_ == State::Stopped) return 0.0f;
    // 24000 frames at 48000 Hz read as 0.5 s. A waiting player reads 0, since Begin has reset
    // position_.
    return static_cast<float>(position_ / playingClip_->frequency());
}

}  // namespace engine
