#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"

namespace engine {

AudioSystem::AudioSystem(World& world) : world_(world), backend_(std::make_unique<NullAudioBackend>()) {
    sources_.Reserve(64);
    voices_.reserve(64);
    hook_.Add(world_, FramePhase::Animation, [this] { Advance(); });
}

AudioSystem::~AudioSystem() {
    // A player may outlive the system, so its back pointer is cleared rather than left dangling.
    for (AudioSource* s : sources_.items()) s->system_ = nullptr;
    // Tell the backend everything is gone before it goes.
    backend_->Submit({});
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_->Submit({});
    // backend_ is never null, so the other methods use it unchecked; passing null goes back to the
    // null backend.
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

// Each attachment takes a new id, so a player removed and added again is a new voice to the
// backend. One that is already attached keeps its id.
void AudioSystem::Add(AudioSource& source) {
    if (source.system_) return;
    source.system_ = this;
    source.voiceId_ = nextVoiceId_++;
    sources_.Add(source);
}

void AudioSystem::Remove(AudioSource& source) {
    sources_.Remove(source);
    source.system_ = nullptr;
}

int AudioSystem::playingCount() const {
    return static_cast<int>(std::count_if(sources_.items().begin(), sources_.items().end(),
                                          [](const AudioSource* s) { return s->isPlaying(); }));
}

void AudioSystem::Advance() {
    const double dt = world_.time().unscaledDeltaTime;
    const long frame = world_.time().frameCount;
    // The states are kept from frame to frame and written over, so a clip's share is taken only
    // when a player's clip changes.
    voices_.resize(sources_.items().size());
    size_t n = 0;
    for (AudioSource* s : sources_.items()) {
        using State = AudioSource::State;
        // A new clip stops what was playing.
        if (s->state_ != State::Stopped && s->clip != s->playingClip_) s->Stop();
        // Time runs from the frame after the start.
        if (s->startedFrame_ != frame) {
            double left = dt;
            if (s->state_ == State::Waiting) {
                s->wait_ -= left;
                if (s->wait_ > 0.0) {
                    left = 0.0;
                } else {
                    left = -s->wait_;
                    s->wait_ = 0.0;
                    s->state_ = State::Playing;
                }
            }
            if (s->state_ == State::Playing && s->playingClip_) {
                const AudioClip& c = *s->playingClip_;
                const double frames = c.samples();
                s->position_ += left * c.frequency();
                // A frame's worth of rounding must not keep a finished clip alive.
                if (s->position_ + 1e-6 * c.frequency() >= frames) {
                    if (s->loop && frames > 0) {
                        s->position_ = std::fmod(s->position_, frames);
                    } else {
                        s->state_ = State::Stopped;
                        s->position_ = 0.0;
                    }
                }
            }
        }
        VoiceState& v = voices_[n++];
        v.id = s->voiceId_;
        if (v.clip != s->playingClip_) v.clip = s->playingClip_;
        v.generation = s->generation_;
        v.position = s->position_;
        v.loop = s->loop;
        v.playing = s->state_ == State::Playing && s->isActiveAndEnabled();
        v.gain = s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f) * s->outputAudioMixerGroup.gain();
    }
    backend_->Submit(voices_);
}

}  // namespace engine
