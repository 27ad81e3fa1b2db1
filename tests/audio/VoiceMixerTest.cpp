/*
 * Checks what the mixer puts out when voices start, stop, restart, change gain or disappear. Each
 * step hands Update the full list of wanted voices and then renders some frames, and the samples
 * are judged by peak and by the largest jump between neighbours. The mixer runs at 48000 Hz, so
 * 4800 frames are 0.1 s.
 */
#include "engine/audio/VoiceMixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/ClipSynth.h"

namespace {

using engine::VoiceState;

// Collects the left channel over several Render calls, so LargestStep also sees the joins between
// them, where a click would appear.
struct Rendered {
    std::vector<float> left;
    float Peak(size_t from = 0) const {
        float p = 0.0f;
        for (size_t i = from; i < left.size(); ++i) p = std::max(p, std::fabs(left[i]));
        return p;
    }
    // The largest step between two neighbouring samples: a click shows as a jump.
    float LargestStep() const {
        float s = 0.0f;
        for (size_t i = 1; i < left.size(); ++i) s = std::max(s, std::fabs(left[i] - left[i - 1]));
        return s;
    }
};

// The mixer writes interleaved stereo, hence two floats per frame and the even indices for the
// left side.
void Render(engine::VoiceMixer& m, Rendered& r, int frames) {
    std::vector<float> buf(static_cast<size_t>(frames) * 2);
    m.Render(buf.data(), frames);
    for (int i = 0; i < frames; ++i) r.left.push_back(buf[2 * static_cast<size_t>(i)]);
}

// The id is fixed at 1, so successive states describe the same voice; a raised generation is what
// asks for a restart.
VoiceState Voice(std::shared_ptr<const engine::AudioClip> clip, uint32_t generation, bool playing,
                 float gain = 1.0f) {
    VoiceState v;
    v.id = 1;
    v.clip = std::move(clip);
    v.generation = generation;
    v.playing = playing;
    v.gain = gain;
    return v;
}

// A 440 Hz tone at 0.8 moves at most 2*pi*440/48000*0.8 ~ 0.046 per sample.
constexpr float kToneStep = 0.05f;

TEST(VoiceMixer, StopsAndRestartsRampInsteadOfClicking) {
    auto tone = engine::Synth::Tone("t", 440.0f, 2.0f, engine::Synth::Wave::Sine, 0.8f);
    engine::VoiceMixer m(48000);
    Rendered r;
    VoiceState v = Voice(tone, 1, true);
    m.Update({&v, 1});
    Render(m, r, 4000);
    EXPECT_NEAR(r.Peak(1000), 0.8f, 0.01f);
    v = Voice(tone, 2, true);  // stopped and started again in one frame
    m.Update({&v, 1});
    Render(m, r, 4000);
    v = Voice(tone, 2, false);  // stopped
    m.Update({&v, 1});
    Render(m, r, 4000);
    // Exactly zero, not just quiet: the fade must be over within the first 2000 of the 4000 frames
    // after the stop.
    EXPECT_EQ(r.Peak(r.left.size() - 2000), 0.0f);
    v = Voice(tone, 3, true);  // started from silence
    m.Update({&v, 1});
    Render(m, r, 4000);
    EXPECT_LT(r.LargestStep(), kToneStep);
    EXPECT_NEAR(r.Peak(r.left.size() - 2000), 0.8f, 0.01f);
}

TEST(VoiceMixer, ASoundWithItsOwnAttackKeepsItsPeakAndOneWithoutIsRampedIn) {
    // A click: 2 kHz, 0.5 ms attack, 8 ms decay, peaking at 0.5.
    auto click = engine::Synth::Silence("click", 0.05f);
    engine::Synth::AddTone(
        *click, {.seconds = 0.05f, .attack = 0.0005f, .decay = 0.008f, .from = 2000.0f, .to = 2000.0f});
    engine::Synth::Normalize(*click, 0.5f);
    engine::VoiceMixer m(48000);
    // 4800 frames are twice the clip's 0.05 s, so the first run has ended before generation 2
    // starts.
    for (uint32_t generation : {1u, 2u}) {  // from a fresh voice, and again once it has ended
        Rendered r;
        VoiceState v = Voice(click, generation, true);
        m.Update({&v, 1});
        Render(m, r, 4800);
        EXPECT_NEAR(r.Peak(), 0.5f, 0.01f) << generation;
    }
    // A clip that starts at full level still fades in.
    auto loud = engine::Synth::Silence("loud", 0.2f);
    for (float& x : loud->data()) x = 0.8f;
    Rendered r;
    VoiceState v = Voice(loud, 7, true);
    m.Update({&v, 1});
    Render(m, r, 2000);
    // Rising to 0.8 in steps below 0.01 takes more than 80 samples. The 0.2 s clip outlasts the
    // 2000 frames, so its end plays no part here.
    EXPECT_LT(r.LargestStep(), 0.01f);
}

TEST(VoiceMixer, GainChangesGlideAndGonePlayersFadeOut) {
    auto tone = engine::Synth::Tone("t", 440.0f, 2.0f, engine::Synth::Wave::Sine, 0.8f);
    engine::VoiceMixer m(48000);
    Rendered r;
    VoiceState v = Voice(tone, 1, true);
    m.Update({&v, 1});
    Render(m, r, 2000);
    // The voice stays listed and playing with the same generation, so the silence comes from gain
    // alone; the 2 s tone is far from its end.
    v.gain = 0.0f;  // "MasterVol" to -80 dB
    m.Update({&v, 1});
    Render(m, r, 2000);
    EXPECT_EQ(r.Peak(r.left.size() - 1000), 0.0f);
    v.gain = 0.5f;
    m.Update({&v, 1});
    Render(m, r, 4000);
    // Half gain on a tone peaking at 0.8 gives 0.4, measured after the glide has settled.
    EXPECT_NEAR(r.Peak(r.left.size() - 2000), 0.4f, 0.01f);
    // An empty list means the player is gone: its voice must fade out and then be released, not be
    // cut off.
    m.Update({});
    Render(m, r, 2000);
    EXPECT_LT(r.LargestStep(), kToneStep);
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(VoiceMixer, ResamplesLoopsAndEndsClips) {
    // A 24 kHz clip of 0.1 s lasts 4800 output frames at 48 kHz.
    auto shortClip = engine::Synth::Tone("s", 300.0f, 0.1f, engine::Synth::Wave::Sine, 0.5f, 24000);
    engine::VoiceMixer m(48000);
    Rendered r;
    VoiceState v = Voice(shortClip, 1, true);
    m.Update({&v, 1});
    Render(m, r, 6000);
    // Played without resampling, the clip's 2400 samples would be used up by now; sound after
    // frame 4000 shows that they are stretched to 4800.
    EXPECT_GT(r.Peak(4000), 0.3f);
    EXPECT_LT(r.Peak(4000), 0.51f);
    EXPECT_EQ(r.Peak(4900), 0.0f);
    v = Voice(shortClip, 2, true);
    v.loop = true;
    m.Update({&v, 1});
    // 20000 frames span more than four passes of the clip, so sound in the last 1000 can only come
    // from looping.
    Render(m, r, 20000);
    EXPECT_GT(r.Peak(r.left.size() - 1000), 0.3f);
}

}  // namespace
