#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>

namespace engine {

AudioClip::AudioClip(std::string name, int frames, int channels, int frequency)
    : name_(std::move(name)),
      frames_(std::max(0, frames)),
      channels_(std::clamp(channels, 1, 8)),
      frequency_(std::clamp(frequency, 1000, 192000)),
      data_(static_cast<size_t>(frames_) * static_cast<size_t>(channels_), 0.0f) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    return std::make_shared<AudioClip>(std::move(name), lengthSamples, channels, frequency);
}

bool AudioClip::SetData(std::span<const float> samples, int offsetSamples) {
    if (offsetSamples < 0) return false;
    const size_t at = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    if (at > data_.size() || samples.size() > data_.size() - at) return false;
    std::copy(samples.begin(), samples.end(), data_.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

}  // namespace engine
