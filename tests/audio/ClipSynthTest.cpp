#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/WavFile.h"
#include "tests/support/TempDir.h"

namespace {

TEST(ClipFiles, WavRoundTripKeepsSamplesRateAndChannels) {
    auto clip = engine::AudioClip::Create("stereo", 1000, 2, 22050);
    for (int i = 0; i < 2000; ++i) clip->data()[static_cast<size_t>(i)] = std::sin(static_cast<float>(i) * 0.01f) * 0.7f;
    TempDir dir;
    const std::string path = dir.File("sixer-roundtrip.wav");
    std::string error;
    ASSERT_TRUE(engine::SaveWav(path, *clip, error)) << error;
    auto back = engine::LoadWav(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 22050);
    EXPECT_EQ(back->samples(), 1000);
    EXPECT_EQ(back->name(), "sixer-roundtrip.wav");
    for (int i = 0; i < 2000; ++i)
        EXPECT_NEAR(back->data()[static_cast<size_t>(i)], clip->data()[static_cast<size_t>(i)], 1.0f / 16000.0f);
}

TEST(ClipFiles, BadWavDataIsRefusedWithAReason) {
    const std::string header = std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0", 20);
    const struct {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"", "not a WAV"},
        {"RIFF....WAVX", "not a WAV"},
        {header, "cut short"},
        {header + std::string("\x01\0\x02\0\x44\xac\0\0\0\0\0\0\x04\0\x0c\0", 16), "not PCM"},
        {header + std::string("\x01\0\x09\0\x44\xac\0\0\0\0\0\0\x04\0\x10\0", 16), "out of range"},
        {header + std::string("\x01\0\x02\0\x44\xac\0\0\0\0\0\0\x04\0\x10\0", 16), "no data"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::DecodeWav(c.bytes, "sound.wav", error));
        EXPECT_NE(error.find("sound.wav: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(engine::LoadWav(TempDir().File("sixer-no-such.wav"), error));
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
}

TEST(ClipFiles, SynthesisIsRepeatableAndShaped) {
    auto a = engine::Synth::Noise("crowd", 0.5f, 0.4f, 9);
    auto b = engine::Synth::Noise("crowd", 0.5f, 0.4f, 9);
    EXPECT_EQ(a->samples(), 24000);
    EXPECT_TRUE(std::equal(a->data().begin(), a->data().end(), b->data().begin()));
    engine::Synth::Envelope(*a, 0.01f, 0.1f, 0.5f, 0.1f);
    EXPECT_EQ(a->data().front(), 0.0f);
    EXPECT_EQ(a->data().back(), 0.0f);
    auto hit = engine::Synth::Sweep("hit", 400.0f, 100.0f, 0.2f);
    engine::Synth::MixInto(*hit, *engine::Synth::Tone("click", 2000.0f, 0.01f), 0.5f, 0.05f);
    engine::Synth::Normalize(*hit, 0.9f);
    float peak = 0.0f;
    for (float s : hit->data()) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.9f, 1e-5f);
    EXPECT_NEAR(hit->length(), 0.2f, 1e-4f);
}

}  // namespace
