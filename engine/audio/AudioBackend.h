#pragma once
// Where the sound goes. The audio system works out, once per frame, what every player should be
// doing; a backend turns that into sound. The null backend plays nothing (headless runs, machines
// without a sound device); the SDL backend (engine/window/audio/SdlAudio.h) plays to the device.
#include <cstdint>
#include <memory>
#include <span>

#include "engine/audio/AudioClip.h"

namespace engine {

// One player's state at the end of a frame.
struct VoiceState {
    uint32_t id = 0;                        // the player, stable while it lives
    std::shared_ptr<const AudioClip> clip;  // what it plays
    uint32_t generation = 0;                // changes on every (re)start
    double position = 0.0;                  // frames into the clip where it is now
    float gain = 1.0f;                      // volume times mixer groups, linear
    bool playing = false;                   // audible now (not stopped, paused or waiting)
    bool loop = false;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Whether anything is heard: a backend that plays nothing never reads a clip's samples.
    virtual bool audible() const { return true; }
    // Every frame, the players that exist. Players missing from the list are gone.
    virtual void Submit(std::span<const VoiceState> voices) = 0;
    // Sample frames handed to the device since it opened (0 for a backend that plays nothing): where
    // a recording of the output is now.
    virtual int64_t framesPlayed() const { return 0; }
};

class NullAudioBackend final : public AudioBackend {
  public:
    const char* name() const override { return "null"; }
    bool audible() const override { return false; }
    void Submit(std::span<const VoiceState>) override {}
};

}  // namespace engine
