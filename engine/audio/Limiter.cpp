/*
 * Scales stereo audio by a gain derived from upcoming peaks, while the audio itself waits in a
 * delay line. Each frame passes through a chain: the gain it needs, a sliding minimum, a slow
 * recovery, a moving average, and then the product with the delayed frame. The state carries over
 * between calls, so a stream may be split into blocks of any size, but one limiter must serve only
 * one stream.
 */
#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

// 0.0015 s at 48000 Hz makes a window of 72 frames, a latency of 71. The average starts full of
// ones, so the gain begins at 1, and the zeroed delay line makes the first 71 output frames
// silent.
Limiter::Limiter(int rate, float ceiling, float lookAheadSeconds, float releaseSeconds)
    : window_(std::max(1, static_cast<int>(std::lround(lookAheadSeconds * static_cast<float>(rate))))),
      ceiling_(ceiling),
      release_(1.0f - std::exp(-1.0f / std::max(1.0f, releaseSeconds * static_cast<float>(rate)))),
      delay_(static_cast<size_t>(window_) * 2, 0.0f),
      minFrame_(static_cast<size_t>(window_), 0),
      minGain_(static_cast<size_t>(window_), 1.0f),
      box_(static_cast<size_t>(window_), 1.0f),
      boxSum_(static_cast<double>(window_)) {}

void Limiter::Process(float* stereo, int frames) {
    const int n = window_;
    for (int i = 0; i < frames; ++i, ++frame_) {
        float& l = stereo[2 * i];
        float& r = stereo[2 * i + 1];
        const float peak = std::max(std::fabs(l), std::fabs(r));
        // Both channels share one gain, which keeps the stereo image in place. A peak of 1.78 with
        // a ceiling of 0.89 needs 0.5.
        const float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;

        // Sliding minimum over the last n frames.
        while (minCount_ > 0) {
            const int back = (minHead_ + minCount_ - 1) % n;
            // A queued gain at or above the new one can be dropped: the new entry is lower or
            // equal and stays in the window longer.
            if (minGain_[static_cast<size_t>(back)] < need) break;
            --minCount_;
        }
        const int slot = (minHead_ + minCount_) % n;
        minFrame_[static_cast<size_t>(slot)] = frame_;
        minGain_[static_cast<size_t>(slot)] = need;
        ++minCount_;
        if (minFrame_[static_cast<size_t>(minHead_)] <= frame_ - n) {
            minHead_ = (minHead_ + 1) % n;
            --minCount_;
        }
        const float windowMin = minGain_[static_cast<size_t>(minHead_)];

        // Falls at once, recovers slowly.
        held_ = std::min(windowMin, held_ + (1.0f - held_) * release_);

        const size_t at = static_cast<size_t>(frame_ % n);
        boxSum_ += static_cast<double>(held_) - static_cast<double>(box_[at]);
        box_[at] = held_;
        if (at == 0) {  // summed afresh once a window, so rounding never drifts
            boxSum_ = 0.0;
            for (float g : box_) boxSum_ += static_cast<double>(g);
        }
        const float gain = std::min(1.0f, static_cast<float>(boxSum_ / n));
        lastGain_ = gain;

        // Out goes the frame that entered n - 1 frames ago; in goes this one.
        const size_t d = at * 2;
        // The next slot in the ring holds the oldest frame: with n at 72, frame 100 reads slot 29,
        // written at frame 29. With n at 1 that slot still holds the previous frame, so the input
        // is used directly.
        const float outL = n == 1 ? l : delay_[(static_cast<size_t>((frame_ + 1) % n)) * 2];
        const float outR = n == 1 ? r : delay_[(static_cast<size_t>((frame_ + 1) % n)) * 2 + 1];
        delay_[d] = l;
        delay_[d + 1] = r;
        l = outL * gain;
        r = outR * gain;
    }
}

}  // namespace engine
