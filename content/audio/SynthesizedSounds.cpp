#include "content/audio/SynthesizedSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sounds {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Noise of its own, so making sounds never moves the game's random stream.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

  private:
    uint32_t state_;
};

std::vector<float> Silence(float seconds, int rate) { return std::vector<float>(Frames(seconds, rate), 0.0f); }

void NormalizePeak(std::vector<float>& s) {
    float max = 0.0f;
    for (float v : s) max = std::max(max, std::fabs(v));
    if (max > 0.0f)
        for (float& v : s) v /= max;
}

// Attack in seconds, then exponential decay with the given time constant.
float Envelope(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A sine whose pitch glides exponentially from f0 to f1 over `seconds`, added into `out`.
void AddGlide(std::vector<float>& out, int rate, float start, float seconds, float f0, float f1, float gain,
              float attack, float decay) {
    float phase = 0.0f;
    const size_t first = static_cast<size_t>(start * static_cast<float>(rate));
    const size_t n = static_cast<size_t>(seconds * static_cast<float>(rate));
    for (size_t i = 0; i < n && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float f = f0 * std::pow(f1 / f0, t / seconds);
        phase += kTwoPi * f / static_cast<float>(rate);
        out[first + i] += gain * Envelope(t, attack, decay) * std::sin(phase);
    }
}

void AddTone(std::vector<float>& out, int rate, float start, float seconds, float f, float gain, float attack,
             float decay) {
    AddGlide(out, rate, start, seconds, f, f, gain, attack, decay);
}

// Noise through a one-pole low-pass (cutoff in Hz), shaped by an envelope.
void AddNoise(std::vector<float>& out, int rate, float start, float seconds, float cutoff, float gain,
              float attack, float decay, uint32_t seed) {
    Noise noise(seed);
    const float a = 1.0f - std::exp(-kTwoPi * cutoff / static_cast<float>(rate));
    float y = 0.0f;
    const size_t first = static_cast<size_t>(start * static_cast<float>(rate));
    const size_t n = static_cast<size_t>(seconds * static_cast<float>(rate));
    for (size_t i = 0; i < n && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        y += a * (noise.Next() - y);
        out[first + i] += gain * Envelope(t, attack, decay) * y;
    }
}

// Brings the peak to full scale (the game sets each sound's level, SoundLevels.h) and fades the
// last few milliseconds so a clip never ends with a click.
std::vector<float> Finish(std::vector<float> s, int rate) {
    NormalizePeak(s);
    const size_t fade = std::min(s.size(), static_cast<size_t>(rate / 200));
    for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return s;
}

float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

}  // namespace

std::vector<float> BatHit(int rate) {
    auto s = Silence(kBatHitSeconds, rate);
    AddNoise(s, rate, 0.0f, 0.25f, 3500.0f, 1.0f, 0.001f, 0.03f, 11);
    AddGlide(s, rate, 0.0f, 0.25f, 220.0f, 110.0f, 0.7f, 0.002f, 0.06f);
    return Finish(s, rate);
}

std::vector<float> PerfectHit(int rate) {
    auto s = Silence(kPerfectHitSeconds, rate);
    AddNoise(s, rate, 0.0f, 0.3f, 6000.0f, 1.0f, 0.0005f, 0.02f, 12);
    AddGlide(s, rate, 0.0f, 0.3f, 260.0f, 120.0f, 0.8f, 0.002f, 0.08f);
    AddTone(s, rate, 0.0f, 0.6f, 1250.0f, 0.35f, 0.002f, 0.18f);
    AddTone(s, rate, 0.0f, 0.6f, 1875.0f, 0.2f, 0.002f, 0.12f);
    return Finish(s, rate);
}

std::vector<float> Bounce(int rate) {
    auto s = Silence(kBounceSeconds, rate);
    AddGlide(s, rate, 0.0f, 0.15f, 140.0f, 70.0f, 1.0f, 0.002f, 0.04f);
    AddNoise(s, rate, 0.0f, 0.05f, 1200.0f, 0.4f, 0.001f, 0.01f, 13);
    return Finish(s, rate);
}

std::vector<float> Coin(int rate) {
    auto s = Silence(kCoinSeconds, rate);
    AddTone(s, rate, 0.0f, 0.08f, Note(14), 0.6f, 0.002f, 0.05f);   // B5
    AddTone(s, rate, 0.07f, 0.33f, Note(19), 0.6f, 0.002f, 0.12f);  // E6
    AddTone(s, rate, 0.07f, 0.33f, Note(31), 0.15f, 0.002f, 0.08f);
    return Finish(s, rate);
}

std::vector<float> Pickup(int rate) {
    auto s = Silence(kPickupSeconds, rate);
    AddGlide(s, rate, 0.0f, 0.12f, 800.0f, 1600.0f, 1.0f, 0.003f, 0.05f);
    return Finish(s, rate);
}

std::vector<float> Unlock(int rate) {
    auto s = Silence(kUnlockSeconds, rate);
    const int steps[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i)
        AddTone(s, rate, 0.1f * static_cast<float>(i), 0.9f - 0.1f * static_cast<float>(i), Note(steps[i]),
                0.5f, 0.004f, 0.25f);
    AddNoise(s, rate, 0.3f, 0.6f, 9000.0f, 0.08f, 0.05f, 0.2f, 14);
    return Finish(s, rate);
}

std::vector<float> Button(int rate) {
    auto s = Silence(kButtonSeconds, rate);
    AddTone(s, rate, 0.0f, 0.05f, 2000.0f, 1.0f, 0.0005f, 0.008f);
    AddNoise(s, rate, 0.0f, 0.02f, 5000.0f, 0.3f, 0.0005f, 0.004f, 15);
    return Finish(s, rate);
}

std::vector<float> Upgrade(int rate) {
    auto s = Silence(kUpgradeSeconds, rate);
    AddGlide(s, rate, 0.0f, 0.25f, 400.0f, 900.0f, 0.8f, 0.005f, 0.12f);
    AddTone(s, rate, 0.18f, 0.17f, Note(24), 0.3f, 0.002f, 0.06f);  // A6 sparkle
    return Finish(s, rate);
}

std::vector<float> Popup(int rate) {
    auto s = Silence(kPopupSeconds, rate);
    AddNoise(s, rate, 0.0f, 0.3f, 1800.0f, 0.6f, 0.08f, 0.06f, 16);
    AddGlide(s, rate, 0.05f, 0.25f, 500.0f, 660.0f, 0.5f, 0.01f, 0.08f);
    return Finish(s, rate);
}

std::vector<float> Distance(int rate) {
    auto s = Silence(kDistanceSeconds, rate);
    AddTone(s, rate, 0.0f, 0.7f, 880.0f, 0.6f, 0.003f, 0.22f);
    AddTone(s, rate, 0.0f, 0.7f, 1320.0f, 0.35f, 0.003f, 0.16f);
    AddTone(s, rate, 0.0f, 0.7f, 2640.0f, 0.1f, 0.003f, 0.08f);
    return Finish(s, rate);
}

std::vector<float> LevelUpMusic(int rate) {
    const float beat = kLevelUpMusicSeconds / 16.0f;  // 120 bpm in eighth notes
    auto s = Silence(kLevelUpMusicSeconds, rate);
    // Melody and bass in semitones from A4; 99 is a rest.
    const int melody[16] = {3, 7, 10, 15, 14, 10, 12, 99, 5, 8, 12, 17, 15, 12, 14, 99};
    const int bass[4] = {-21, -16, -19, -14};  // C3 F3 D3 G3
    for (int i = 0; i < 16; ++i) {
        if (melody[i] == 99) continue;
        const float at = beat * static_cast<float>(i);
        AddTone(s, rate, at, beat * 1.5f, Note(melody[i]), 0.45f, 0.005f, 0.12f);
        AddTone(s, rate, at, beat * 1.5f, Note(melody[i]) * 2.0f, 0.1f, 0.005f, 0.06f);
    }
    for (int i = 0; i < 4; ++i)
        AddTone(s, rate, 4.0f * beat * static_cast<float>(i), 4.0f * beat, Note(bass[i]), 0.4f, 0.01f, 0.5f);
    for (int i = 0; i < 16; i += 2)
        AddNoise(s, rate, beat * static_cast<float>(i), 0.1f, 8000.0f, 0.12f, 0.001f, 0.02f, 17);
    return Finish(s, rate);
}

std::vector<float> Crowd(int rate) {
    const float seconds = kCrowdSeconds;
    auto s = Silence(seconds, rate);
    Noise noise(18);
    const float a = 1.0f - std::exp(-kTwoPi * 900.0f / static_cast<float>(rate));
    float y = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        y += a * (noise.Next() - y);
        // Swells whose periods divide the loop, so the end meets the start.
        const float swell =
            0.6f + 0.25f * std::sin(kTwoPi * t / seconds) + 0.15f * std::sin(kTwoPi * 3.0f * t / seconds);
        s[i] = y * swell;
    }
    // Cross-fade the last 50 ms into the first, so the loop has no seam.
    const size_t fade = static_cast<size_t>(rate / 20);
    for (size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        s[i] = s[i] * w + s[s.size() - fade + i] * (1.0f - w);
    }
    s.resize(s.size() - fade);
    NormalizePeak(s);
    return s;
}

}  // namespace sounds
