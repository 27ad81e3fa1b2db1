#pragma once
// The mix bus's safety net: a look-ahead peak limiter. Voices are summed in float, so the sum may
// pass full scale when many sounds overlap; this brings such peaks down to `ceiling` smoothly
// instead of clipping them (a clamp is heard as crackle). A signal that stays at or below the
// ceiling passes unchanged, only delayed by the look-ahead, so a single sound keeps its level.
//
// How: the gain each frame would need is taken as the minimum over the look-ahead window, may drop
// at once but recovers over `releaseSeconds`, and is then averaged over the window again, so it
// glides down across the look-ahead and is at or below what the peak needs when the peak leaves.
// Every buffer is sized at construction: Process never allocates.
#include <vector>

namespace engine {

class Limiter {
  public:
    explicit Limiter(int rate = 48000, float ceiling = 0.89f, float lookAheadSeconds = 0.0015f,
                     float releaseSeconds = 0.08f);

    // Interleaved stereo, in place.
    void Process(float* stereo, int frames);

    float ceiling() const { return ceiling_; }
    int latencyFrames() const { return window_ - 1; }
    // The gain applied to the last frame (1 when nothing is limited).
    float gain() const { return lastGain_; }

  private:
    int window_;
    float ceiling_;
    float release_;
    long frame_ = 0;
    // Delay line of the input, `window_` stereo frames.
    std::vector<float> delay_;
    // Sliding minimum of the needed gain: a monotonic queue of (frame, gain) in a ring.
    std::vector<long> minFrame_;
    std::vector<float> minGain_;
    int minHead_ = 0;
    int minCount_ = 0;
    // Moving average of the held gain.
    std::vector<float> box_;
    double boxSum_;
    float held_ = 1.0f;
    float lastGain_ = 1.0f;
};

}  // namespace engine
