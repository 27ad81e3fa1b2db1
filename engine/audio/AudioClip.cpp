/*
 * Allocates a clip's zero-filled sample buffer once, at a size fixed by the clamped frame and
 * channel counts, and copies samples into it with bounds checks.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace engine {

AudioClip::AudioClip(std::string name, int frames, int channels, int frequency)
    : name_(std::move(name)),
      frames_(std::max(0, frames)),
      channels_(std::clamp(channels, 1, 8)),
      frequency_(std::clamp(frequency, 1000, 192000)),
      size_(static_cast<size_t>(frames_) * static_cast<size_t>(channels_)) {
    // An empty clip keeps a null buffer. calloc may return null for zero bytes, which the check
    // below would take for running out of memory.
    if (size_ == 0) return;
    data_.reset(static_cast<float*>(std::calloc(size_, sizeof(float))));
    if (!data_) throw std::bad_alloc();
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
    return std::make_shared<AudioClip>(std::move(name), lengthSamples, channels, frequency);
}

bool AudioClip::SetData(std::span<const float> samples, int offsetSamples) {
    if (offsetSamples < 0) return false;
    const size_t at = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    // The subtraction cannot wrap once `at` is known to fit. A stereo clip of 100 frames holds 200
    // samples, so offset 90 gives at = 180 and room for 20.
    if (at > size_ || samples.size() > size_ - at) return false;
    std::copy(samples.begin(), samples.end(), data_.get() + at);
    return true;
}

}  // namespace engine
