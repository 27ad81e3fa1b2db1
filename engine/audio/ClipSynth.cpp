/*
 * Builds sounds by adding generated layers into a clip's samples and then reshaping those samples
 * in place. AddTone and AddNoise each supply a per-frame generator to ForLayer, which cuts the
 * layer to the clip, applies LayerGain and adds the result to all channels. Silence, Tone, Sweep
 * and Noise create clips on top of these. The shaping functions work on whatever the clip holds
 * when they are called, so their order matters: a layer added after Normalize can push the peak up
 * again.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace engine::Synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Phase counts cycles, not radians, and may grow without limit because only its fraction is used.
// Results stay within -1..1. Sine starts at 0, square at 1, triangle and saw at -1; the triangle
// reaches 0 at p = 0.25 and its top at p = 0.5.
float Oscillator(Wave wave, double phase) {
    const double p = phase - std::floor(phase);  // 0..1
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * p));
        case Wave::Square:
            return p < 0.5 ? 1.0f : -1.0f;
        case Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Wave::Saw:
            return static_cast<float>(2.0 * p - 1.0);
    }
    return 0.0f;
}

// A layer's level sample by sample: the linear attack, then the exponential decay as one multiply a
// sample.
class LayerGain {
  public:
    // After decay * rate samples the level is down to 1/e: a decay of 0.06 at 48000 Hz takes 2880
    // samples. An infinite, zero or negative decay gives a factor of 1, so the level holds.
    LayerGain(const Layer& layer, int rate)
        : attackFrames_(static_cast<double>(std::max(0.0f, layer.attack)) * rate),
          fall_(std::isinf(layer.decay) || layer.decay <= 0.0f ? 1.0
                                                               : std::exp(-1.0 / (layer.decay * rate))) {}
    float Next() {
        const double i = static_cast<double>(frame_++);
        // With no attack this is false from the first sample, so there is no division by zero.
        // level_ is untouched until the attack ends, so the decay starts from full level.
        if (i < attackFrames_) return static_cast<float>(i / attackFrames_);
        const double g = level_;
        level_ *= fall_;
        return static_cast<float>(g);
    }

  private:
    double attackFrames_;
    double fall_;
    double level_ = 1.0;
    long frame_ = 0;
};

// Adds the layer's gain times its level times `sample(i)` for every frame i of the layer that fits.
template <typename Fn>
void ForLayer(AudioClip& clip, const Layer& layer, Fn&& sample) {
    const int first = Frames(layer.start, clip.frequency());
    // A layer that starts past the end gives a negative n and adds nothing. In a clip of 12000
    // frames, a layer of 12000 starting at frame 9600 is cut to 2400.
    const int n = std::min(Frames(layer.seconds, clip.frequency()), clip.samples() - first);
    LayerGain gain(layer, clip.frequency());
    std::span<float> data = clip.data();
    const int channels = clip.channels();
    for (int i = 0; i < n; ++i) {
        // `sample` must be called exactly once per frame and in order, because the tone and noise
        // generators carry their state from one call to the next.
        const float v = layer.gain * gain.Next() * sample(i);
        for (int c = 0; c < channels; ++c) data[static_cast<size_t>((first + i) * channels + c)] += v;
    }
}

}  // namespace

int Frames(float seconds, int rate) {
    return std::max(0, static_cast<int>(std::lround(seconds * rate)));
}

void AddTone(AudioClip& clip, const Layer& layer) {
    // The floor of 1 Hz keeps the ratio below finite and positive, even for a frequency of zero or
    // less.
    const double f0 = std::max(1.0f, layer.from), f1 = std::max(1.0f, layer.to);
    // The glide is spread over the layer's full length, so a layer cut by the clip stops partway
    // through its glide.
    const int n = std::max(1, Frames(layer.seconds, clip.frequency()));
    // The glide as a ratio a sample: exponential without a pow a sample.
    const double ratio = std::pow(f1 / f0, 1.0 / n);
    const double rate = clip.frequency();
    double f = f0, phase = 0.0;
    ForLayer(clip, layer, [&](int) {
        const float s = Oscillator(layer.wave, phase);
        // Phase is accumulated from the current frequency, so the wave stays continuous while the
        // pitch moves. From 220 to 110 Hz, f is about 155.6 halfway through.
        phase += f / rate;
        f *= ratio;
        return s;
    });
}

void AddNoise(AudioClip& clip, const Layer& layer) {
    RandomStream noise(layer.seed);
    // The share of the distance to each new draw that y covers: a cutoff of 3500 at 48000 Hz gives
    // about 0.37. With a share of 1, y follows the draws unfiltered.
    const float a = layer.cutoff > 0.0f
                        ? static_cast<float>(1.0 - std::exp(-kTwoPi * layer.cutoff / clip.frequency()))
                        : 1.0f;
    float y = 0.0f;
    ForLayer(clip, layer, [&](int) {
        y += a * (noise.Range(-1.0f, 1.0f) - y);
        return y;
    });
}

std::shared_ptr<AudioClip> Silence(std::string name, float seconds, int channels, int rate) {
    return AudioClip::Create(std::move(name), Frames(seconds, rate), channels, rate);
}

std::shared_ptr<AudioClip> Tone(std::string name, float frequency, float seconds, Wave wave, float volume,
                                int rate) {
    return Sweep(std::move(name), frequency, frequency, seconds, wave, volume, rate);
}

std::shared_ptr<AudioClip> Sweep(std::string name, float from, float to, float seconds, Wave wave,
                                 float volume, int rate) {
    auto clip = Silence(std::move(name), seconds, 1, rate);
    // With no attack or decay set, the layer runs at constant gain and ends abruptly; FadeOut or
    // Envelope can soften it.
    AddTone(*clip, {.seconds = seconds, .gain = volume, .from = from, .to = to, .wave = wave});
    return clip;
}

std::shared_ptr<AudioClip> Noise(std::string name, float seconds, float volume, uint32_t seed, int rate) {
    auto clip = Silence(std::move(name), seconds, 1, rate);
    AddNoise(*clip, {.seconds = seconds, .gain = volume, .seed = seed});
    return clip;
}

// A stage of zero frames is skipped, so its division never runs. With a and d at 10 frames and a
// sustain of 0.5, frame 15 gets 0.75.
void Envelope(AudioClip& clip, float attack, float decay, float sustain, float release) {
    const int rate = clip.frequency();
    const int frames = clip.samples();
    const int a = Frames(attack, rate), d = Frames(decay, rate), r = Frames(release, rate);
    std::span<float> data = clip.data();
    for (int i = 0; i < frames; ++i) {
        float g = sustain;
        if (i < a)
            g = static_cast<float>(i) / static_cast<float>(a);
        else if (i < a + d)
            g = 1.0f + (sustain - 1.0f) * static_cast<float>(i - a) / static_cast<float>(d);
        const int fromEnd = frames - 1 - i;
        // The release multiplies whatever the earlier stages gave, so it may overlap them in a
        // short clip. The last frame gets exactly 0.
        if (r > 0 && fromEnd < r) g *= static_cast<float>(fromEnd) / static_cast<float>(r);
        for (int c = 0; c < clip.channels(); ++c) data[static_cast<size_t>(i * clip.channels() + c)] *= g;
    }
}

void FadeOut(AudioClip& clip, float seconds) {
    const int frames = clip.samples();
    const int fade = std::min(frames, Frames(seconds, clip.frequency()));
    std::span<float> data = clip.data();
    // Counts backwards from the last frame, which is multiplied by 0.
    for (int i = 0; i < fade; ++i)
        for (int c = 0; c < clip.channels(); ++c)
            data[static_cast<size_t>((frames - 1 - i) * clip.channels() + c)] *=
                static_cast<float>(i) / static_cast<float>(fade);
}

void LowPass(AudioClip& clip, float cutoffHz) {
    // The floor of 1 Hz keeps alpha above 0; at 0 the filter would never leave its starting value
    // and would erase the clip.
    const float alpha =
        static_cast<float>(1.0 - std::exp(-kTwoPi * std::max(1.0f, cutoffHz) / clip.frequency()));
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
            // A mono source goes to every target channel; otherwise the source's last channel
            // stands in for those it lacks.
            const int sc = source.channels() == 1 ? 0 : std::min(c, source.channels() - 1);
            out[static_cast<size_t>((start + i) * channels + c)] += gain * source.Sample(i, sc);
        }
}

void Normalize(AudioClip& clip, float peak) {
    float loudest = 0.0f;
    for (const float s : clip.data()) loudest = std::max(loudest, std::fabs(s));
    // A silent clip has no peak to scale by and stays as it is. Quiet clips are raised: a loudest
    // sample of 0.45 with a peak of 0.9 doubles everything.
    if (loudest <= 0.0f) return;
    const float k = peak / loudest;
    for (float& s : clip.data()) s *= k;
}

std::shared_ptr<AudioClip> SeamlessLoop(const AudioClip& clip, float fadeSeconds) {
    const int fade = std::min(clip.samples(), Frames(fadeSeconds, clip.frequency()));
    const int frames = clip.samples() - fade;
    const int channels = clip.channels();
    auto loop = AudioClip::Create(clip.name(), frames, channels, clip.frequency());
    std::span<float> out = loop->data();
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            float s = clip.Sample(i, c);
            if (i < fade) {
                const float w = static_cast<float>(i) / static_cast<float>(fade);
                // With 1000 frames and a fade of 100, the result has 900 frames. Its frame 0 is
                // source frame 900, which follows on from the last one, 899; by frame 100 only the
                // original start is heard.
                s = s * w + clip.Sample(frames + i, c) * (1.0f - w);
            }
            out[static_cast<size_t>(i * channels + c)] = s;
        }
    return loop;
}

}  // namespace engine::Synth
