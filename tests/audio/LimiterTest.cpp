/*
 * Feeds sines to the limiter, alone and behind the voice mixer, and checks the output level. The
 * limiter works in place on interleaved stereo and delays the signal by a fixed number of frames,
 * so comparisons with the input have to be shifted. Quiet input must come out bit for bit, while
 * loud input is held under the ceiling by a gain that moves gradually.
 */
#include "engine/audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/VoiceMixer.h"

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Stereo frames of a sine at `level`, `frames` long.
std::vector<float> Sine(float level, int frames, float hz = 440.0f) {
    std::vector<float> s(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
        s[2 * static_cast<size_t>(i)] = s[2 * static_cast<size_t>(i) + 1] =
            level * std::sin(kTwoPi * hz * static_cast<float>(i) / 48000.0f);
    return s;
}

// The range counts samples, not frames: frame f starts at 2 * f. An end past the buffer is cut to
// its size.
float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0.0f;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(Limiter, PassesASignalBelowTheCeilingUnchangedButDelayed) {
    engine::Limiter limiter(48000);
    const std::vector<float> in = Sine(0.85f, 4800);
    std::vector<float> out = in;
    // 4800 frames make nine buffers of 512 and a last one of 192, so a short buffer is covered
    // too.
    for (size_t at = 0; at < out.size(); at += 2 * 512)  // in device-sized buffers
        limiter.Process(out.data() + at, static_cast<int>(std::min<size_t>(512, (out.size() - at) / 2)));
    const size_t lag = 2 * static_cast<size_t>(limiter.latencyFrames());
    // Exact equality holds only if the gain is exactly 1 throughout. The first samples are
    // skipped, as they come out before any input does.
    for (size_t i = lag; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - lag]) << "sample " << i;
    EXPECT_EQ(limiter.gain(), 1.0f);
}

TEST(Limiter, BringsLoudPeaksUnderTheCeilingSmoothlyAndRecovers) {
    // Quiet, then a burst at four times full scale with a sudden start, then quiet again.
    std::vector<float> s = Sine(0.5f, 4800);
    const std::vector<float> burst = Sine(4.0f, 4800);
    s.insert(s.end(), burst.begin(), burst.end());
    const std::vector<float> tail = Sine(0.5f, 48000);
    s.insert(s.end(), tail.begin(), tail.end());
    engine::Limiter limiter(48000);
    std::vector<float> gains;
    // One frame per call lets the gain be read after each frame, which the step check below needs.
    for (size_t at = 0; at < s.size(); at += 2) {
        limiter.Process(s.data() + at, 1);
        gains.push_back(limiter.gain());
    }
    EXPECT_LE(Peak(s), limiter.ceiling() + 1e-6f);
    // The burst fills frames 4800 to 9600; this window leaves out its start and end, where the
    // gain is still moving.
    EXPECT_GT(Peak(s, 2 * 6000, 2 * 9000), 0.8f) << "the burst is limited, not silenced";
    // The gain glides: no jump between frames anywhere near what a clamp does.
    float largestStep = 0.0f;
    for (size_t i = 1; i < gains.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(gains[i] - gains[i - 1]));
    // Clamping a level of 4 to the ceiling would drop the gain by about three quarters in a single
    // frame.
    EXPECT_LT(largestStep, 0.02f);
    // Half a second after the burst the quiet part is back at its own level.
    EXPECT_NEAR(Peak(s, 2 * 9600 + 2 * 24000), 0.5f, 0.005f);
}

TEST(VoiceMixer, ManyLoudVoicesNeverReachFullScaleAndOneKeepsItsLevel) {
    auto tone = engine::Synth::Tone("t", 440.0f, 1.0f, engine::Synth::Wave::Sine, 0.8f);
    // One voice at 0.8 is under the ceiling and passes as it is. Two add up to 1.6 and 64 to 51.2,
    // and both must land in the same narrow band just under the ceiling.
    const struct {
        int voices;
        float lowest, highest;  // where the mix's peak must lie
    } cases[] = {{1, 0.79f, 0.81f}, {2, 0.85f, 0.8901f}, {64, 0.85f, 0.8901f}};
    for (const auto& c : cases) {
        engine::VoiceMixer m(48000);
        std::vector<engine::VoiceState> voices(static_cast<size_t>(c.voices));
        for (size_t i = 0; i < voices.size(); ++i) {
            // Each voice needs its own id, or the mixer would take them for the same player.
            voices[i].id = static_cast<uint32_t>(i + 1);
            voices[i].clip = tone;
            voices[i].generation = 1;
            voices[i].playing = true;
            voices[i].gain = 1.0f;
        }
        m.Update(voices);
        std::vector<float> out(2 * 1024);
        float peak = 0.0f;
        // 40 buffers of 1024 frames are about 0.85 s, so the 1 s tone does not run out. The peak
        // is taken from the first buffer on, which also catches an overshoot at the start.
        for (int b = 0; b < 40; ++b) {
            m.Render(out.data(), 1024);
            peak = std::max(peak, Peak(out));
        }
        EXPECT_GE(peak, c.lowest) << c.voices << " voices";
        EXPECT_LE(peak, c.highest) << c.voices << " voices";
    }
}

}  // namespace
