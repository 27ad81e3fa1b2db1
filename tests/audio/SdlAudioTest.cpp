#include "engine/window/audio/SdlAudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace {

TEST(SdlAudio, WithoutASoundDeviceTheNullBackendTakesOver) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::ScopedLogCapture log;
    auto backend = engine::CreateSdlAudioBackend(engine::SdlAudioOpen::Now);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(backend->name(), std::string("null"));
    ASSERT_EQ(log.sink().lines.size(), 1u);
    EXPECT_NE(log.sink().lines[0].text.find("No sound device"), std::string::npos);
}

// Opened in the background: frames go on while it opens, and when it fails the next frame says so
// once and the backend plays nothing from then on.
TEST(SdlAudio, ADeviceThatFailsInTheBackgroundIsReportedOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::ScopedLogCapture log;
    {
        auto backend = engine::CreateSdlAudioBackend();
        for (int i = 0; i < 500 && std::string(backend->name()) != "null"; ++i) {
            backend->Submit({});
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(backend->name(), std::string("null"));
        EXPECT_FALSE(backend->audible());
        for (int i = 0; i < 3; ++i) backend->Submit({});
    }
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(log.sink().lines.size(), 1u);
    EXPECT_NE(log.sink().lines[0].text.find("No sound device"), std::string::npos);
}

// SDL's "disk" driver writes what the device would play into a file.
TEST(SdlAudio, PlaysVoicesToTheDevice) {
    TempDir dir;
    const std::string out = dir.File("sixer-sdl-audio.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    {
        // Opened in the background, as the window does: what is submitted once it is open plays.
        auto backend = engine::CreateSdlAudioBackend();
        engine::VoiceState v;
        v.id = 7;
        v.clip = engine::Synth::Tone("t", 440.0f, 5.0f, engine::Synth::Wave::Sine, 0.5f);
        v.generation = 1;
        v.playing = true;
        for (int i = 0; i < 500 && backend->framesPlayed() == 0 && std::string(backend->name()) == "sdl";
             ++i) {
            backend->Submit({&v, 1});
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (std::string(backend->name()) != "sdl") GTEST_SKIP() << "SDL has no disk audio driver here";
        backend->Submit({&v, 1});
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::ifstream in(out, std::ios::binary);
    std::vector<float> samples;
    float s;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
    ASSERT_GT(samples.size(), 4000u);
    float peak = 0.0f;
    for (float x : samples) peak = std::max(peak, std::fabs(x));
    EXPECT_NEAR(peak, 0.5f, 0.02f);
}

}  // namespace
