#pragma once
// Renders the frame states of the players (VoiceState) into stereo float samples at the device's
// rate: resampling, looping, and short ramps wherever a sound starts, stops, restarts or changes
// volume, so nothing clicks. The voices are summed in float and the sum goes through a look-ahead
// limiter (Limiter.h), so however many overlap no sample reaches full scale. Used by the SDL
// backend on its audio thread; it never allocates after construction.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Limiter.h"

namespace engine {

class VoiceMixer {
  public:
    static constexpr int kMaxVoices = 64;

    // `rampSeconds`: how long a fade at a start, stop or restart takes.
    explicit VoiceMixer(int outputRate = 48000, float rampSeconds = 0.005f);

    // Takes the players' states (main thread, under the backend's lock).
    void Update(std::span<const VoiceState> voices);
    // Writes `frames` stereo frames (interleaved left, right) (audio thread, under the lock).
    void Render(float* out, int frames);

    int outputRate() const { return rate_; }
    const Limiter& limiter() const { return limiter_; }
    int activeVoices() const;

  private:
    struct Slot {
        bool used = false;
        bool seen = false;
        uint32_t id = 0;
        uint32_t generation = 0;
        std::shared_ptr<const AudioClip> clip;
        double read = 0.0;  // frames into the clip
        bool loop = false;
        bool wantPlaying = false;
        bool finished = false;  // ran off the end of a clip that does not loop
        float fade = 0.0f;      // 0..1, the start/stop ramp
        float gain = 0.0f;      // follows targetGain
        float targetGain = 0.0f;
        // A restart waits until the old sound has faded out.
        bool restartPending = false;
        std::shared_ptr<const AudioClip> nextClip;
        double nextRead = 0.0;
    };

    Slot* Find(uint32_t id);
    // Mixes a steadily playing voice from frame `i` until the buffer or the clip's last frame
    // ends; returns where it stopped.
    int RenderSteady(Slot& s, float* out, int i, int frames) const;
    Slot* FreeSlot();

    int rate_;
    float fadeStep_;
    std::vector<Slot> slots_;
    Limiter limiter_;
};

}  // namespace engine
