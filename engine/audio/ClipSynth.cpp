#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>

namespace engine::Synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

int Frames(float seconds, int rate) { return std::max(0, static_cast<int>(std::lround(seconds * rate))); }

float Oscillator(Wave wave, double phase) {
    const double p = phase - std::floor(phase);  // 0..1
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * p));
        case Wave::Square: return p < 0.5 ? 1.0f : -1.0f;
        case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Wave::Saw: return static_cast<float>(2.0 * p - 1.0);
    }
    return 0.0f;
}

}  // namespace

std::shared_ptr<AudioClip> Silence(std::string name, float seconds, int channels, int rate) {
    return AudioClip::Create(std::move(name), Frames(seconds, rate), channels, rate);
}

std::shared_ptr<AudioClip> Tone(std::string name, float frequency, float seconds, Wave wave, float volume, int rate) {
    return Sweep(std::move(name), frequency, frequency, seconds, wave, volume, rate);
}

std::shared_ptr<AudioClip> Sweep(std::string name, float from, float to, float seconds, Wave wave, float volume,
                                 int rate) {
    auto clip = AudioClip::Create(std::move(name), Frames(seconds, rate), 1, rate);
    std::span<float> out = clip->data();
    const double f0 = std::max(1.0f, from), f1 = std::max(1.0f, to);
    const double n = std::max<size_t>(1, out.size());
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = volume * Oscillator(wave, phase);
        const double f = f0 * std::pow(f1 / f0, static_cast<double>(i) / n);
        phase += f / clip->frequency();
    }
    return clip;
}

std::shared_ptr<AudioClip> Noise(std::string name, float seconds, float volume, uint32_t seed, int rate) {
    auto clip = AudioClip::Create(std::move(name), Frames(seconds, rate), 1, rate);
    uint32_t state = seed ? seed : 1u;
    for (float& s : clip->data()) {
        // xorshift32: cheap, and the same on every machine.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        s = volume * (static_cast<float>(state) / 2147483648.0f - 1.0f);
    }
    return clip;
}

void Envelope(AudioClip& clip, float attack, float decay, float sustain, float release) {
    const int rate = clip.frequency();
    const int frames = clip.samples();
    const int a = Frames(attack, rate), d = Frames(decay, rate), r = Frames(release, rate);
    std::span<float> data = clip.data();
    for (int i = 0; i < frames; ++i) {
        float g = sustain;
        if (i < a) g = static_cast<float>(i) / static_cast<float>(a);
        else if (i < a + d) g = 1.0f + (sustain - 1.0f) * static_cast<float>(i - a) / static_cast<float>(d);
        const int fromEnd = frames - 1 - i;
        if (r > 0 && fromEnd < r) g *= static_cast<float>(fromEnd) / static_cast<float>(r);
        for (int c = 0; c < clip.channels(); ++c) data[static_cast<size_t>(i * clip.channels() + c)] *= g;
    }
}

void LowPass(AudioClip& clip, float cutoffHz) {
    const double dt = 1.0 / clip.frequency();
    const double rc = 1.0 / (kTwoPi * std::max(1.0f, cutoffHz));
    const float alpha = static_cast<float>(dt / (rc + dt));
    std::span<float> data = clip.data();
    for (int c = 0; c < clip.channels(); ++c) {
        float y = 0.0f;
        for (int i = 0; i < clip.samples(); ++i) {
            float& s = data[static_cast<size_t>(i * clip.channels() + c)];
            y += alpha * (s - y);
            s = y;
        }
    }
}

void MixInto(AudioClip& target, const AudioClip& source, float gain, float atSeconds) {
    const int start = Frames(atSeconds, target.frequency());
    std::span<float> out = target.data();
    const int channels = target.channels();
    for (int i = 0; i < source.samples() && start + i < target.samples(); ++i)
        for (int c = 0; c < channels; ++c) {
            const int sc = source.channels() == 1 ? 0 : std::min(c, source.channels() - 1);
            out[static_cast<size_t>((start + i) * channels + c)] += gain * source.Sample(i, sc);
        }
}

void Normalize(AudioClip& clip, float peak) {
    float loudest = 0.0f;
    for (const float s : clip.data()) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f) return;
    const float k = peak / loudest;
    for (float& s : clip.data()) s *= k;
}

}  // namespace engine::Synth
