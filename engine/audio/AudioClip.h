#pragma once
// A sound: PCM samples as floats in -1..1, interleaved by channel, at a sample rate.
//
//   auto beep = AudioClip::Create("beep", 48000, 1, 48000);   // one second, mono
//   auto hit = Synth::Tone("hit", 220.0f, 0.2f);                // or made by code (ClipSynth.h)
//
// Clips are shared between the players that use them; change a clip's samples only while no player
// plays it.
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // `lengthSamples` frames of `channels` samples each, all silent. Channels 1..8, rate 1000..192000;
    // out-of-range values are clamped.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                             int frequency);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Frames (one sample per channel).
    int samples() const { return frames_; }
    // Seconds.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }

    std::span<float> data() { return {data_.get(), size_}; }
    std::span<const float> data() const { return {data_.get(), size_}; }
    // One channel's sample of a frame; 0 outside the clip.
    float Sample(int frame, int channel) const {
        if (frame < 0 || frame >= frames_) return 0.0f;
        return data_[static_cast<size_t>(frame) * static_cast<size_t>(channels_) +
                     static_cast<size_t>(channel)];
    }
    // Copies interleaved samples in from frame `offsetSamples`; false when they do not fit.
    bool SetData(std::span<const float> samples, int offsetSamples = 0);

    AudioClip(std::string name, int frames, int channels, int frequency);

  private:
    std::string name_;
    int frames_;
    int channels_;
    int frequency_;
    struct Free {
        void operator()(float* p) const { std::free(p); }
    };
    // Zeroed by calloc: the pages of a silent clip nobody writes (a run that plays nothing) are
    // never made resident.
    std::unique_ptr<float[], Free> data_;
    size_t size_ = 0;
};

}  // namespace engine
