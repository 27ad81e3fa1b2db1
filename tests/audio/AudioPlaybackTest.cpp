/*
 * Plays synthesized clips through audio sources in a world without a sound device, and follows
 * them by playing state and position as the world ticks. The last test swaps in a recording
 * backend to see the voices and gains the audio system hands over on a tick. Playback advances
 * only while the world is ticked, so the tests control its clock fully.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

namespace {

using engine::AudioSource;
using engine::World;

constexpr float kDt = 1.0f / 60.0f;

struct Fixture : ::testing::Test {
    // Built as a scene builds: settings first, then the object wakes.
    AudioSource* MakeSource(bool playOnAwake, float seconds = 1.0f) {
        // The scope lasts until the return, so playOnAwake and the clip are in place before the
        // source wakes; set later, they would miss the automatic start.
        World::BuildScope scope(world);
        engine::GameObject* go = world.CreateGameObject("player");
        AudioSource* s = go->AddComponent<AudioSource>();
        s->playOnAwake = playOnAwake;
        s->clip = engine::Synth::Tone("tone", 440.0f, seconds);
        return s;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest tick, so a quotient just under a whole number does not
        // lose one: 0.45 s is 27 ticks and 0.1 s is 6.
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) world.Tick(kDt);
    }
    World world;
};

TEST_F(Fixture, AOneSecondClipPlaysForOneSecondHeadless) {
    AudioSource* s = MakeSource(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Run(0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 0.02f);
    // Slow motion does not slow the sound.
    world.time().timeScale = 0.25f;
    // 30 + 27 ticks make 0.95 s, just inside the clip, and 6 more make 1.05 s, just past it. On
    // scaled time the clip would still be at about 0.64 s.
    Run(0.45f);
    EXPECT_TRUE(s->isPlaying());
    Run(0.1f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(world.GetService<engine::AudioSystem>().backend().name(), std::string("null"));
}

TEST_F(Fixture, PlayOnAwakeDelayLoopPauseAndActivation) {
    AudioSource* awake = MakeSource(true);
    EXPECT_TRUE(awake->isPlaying());

    AudioSource* delayed = MakeSource(false);
    // A source waiting out its delay already counts as playing, with its position held at 0. The
    // clip then runs from 0.5 s to 1.5 s, so it plays at 1.4 s and is over at 1.6 s.
    delayed->PlayDelayed(0.5f);
    EXPECT_TRUE(delayed->isPlaying());
    Run(0.5f);
    EXPECT_NEAR(delayed->time(), 0.0f, 0.02f);
    Run(0.9f);
    EXPECT_TRUE(delayed->isPlaying());
    Run(0.2f);
    EXPECT_FALSE(delayed->isPlaying());

    AudioSource* looped = MakeSource(false);
    looped->loop = true;
    looped->Play();
    Run(2.5f);
    EXPECT_TRUE(looped->isPlaying());
    // 2.5 s into a looping 1 s clip is two full passes and a half, and the position counts within
    // the pass.
    EXPECT_NEAR(looped->time(), 0.5f, 0.03f);
    looped->Pause();
    EXPECT_FALSE(looped->isPlaying());
    // The position must not move while paused, though the world goes on ticking.
    Run(1.0f);
    looped->UnPause();
    EXPECT_NEAR(looped->time(), 0.5f, 0.03f);
    EXPECT_TRUE(looped->isPlaying());

    looped->gameObject()->SetActive(false);
    EXPECT_FALSE(looped->isPlaying());
    awake->Stop();
    awake->gameObject()->SetActive(false);
    awake->gameObject()->SetActive(true);
    EXPECT_TRUE(awake->isPlaying());  // automatic playback on every activation
}

TEST_F(Fixture, RestartingAndChangingTheClip) {
    AudioSource* s = MakeSource(false);
    s->Play();
    Run(0.8f);
    s->Stop();
    s->Play();  // from the beginning again
    // 0.8 + 0.5 s would be past the end of the clip, so still playing shows that the restart went
    // back to 0.
    Run(0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 0.02f);
    s->clip = engine::Synth::Tone("other", 220.0f, 1.0f);
    // A changed clip is noticed on the next tick and ends the playback; the new clip does not
    // start by itself.
    world.Tick(kDt);
    EXPECT_FALSE(s->isPlaying());
    s->clip = nullptr;
    s->Play();
    EXPECT_FALSE(s->isPlaying());

    AudioSource* off = MakeSource(false);
    off->gameObject()->SetActive(false);
    engine::ScopedLogCapture log;
    off->Play();
    EXPECT_FALSE(off->isPlaying());
    EXPECT_TRUE(log.Contains("Can not play a disabled audio source (player)"));
}

// What the backend is told: gains through the groups, and players that go away.
struct RecordingBackend : engine::AudioBackend {
    const char* name() const override { return "recording"; }
    void Submit(std::span<const engine::VoiceState> v) override {
        // The span is only a view of the caller's voices, so they are copied to be read after the
        // tick.
        voices.assign(v.begin(), v.end());
        ++submits;
    }
    std::vector<engine::VoiceState> voices;
    int submits = 0;
};

TEST_F(Fixture, BackendGetsGainsThroughTheMixerGroups) {
    auto backend = std::make_unique<RecordingBackend>();
    // The system takes ownership of the backend below; this plain pointer stays usable while the
    // system keeps it.
    RecordingBackend* rec = backend.get();
    world.GetService<engine::AudioSystem>().SetBackend(std::move(backend));
    auto mixer = engine::AudioMixer::Create("Main");
    auto sfx = mixer->AddGroup("SFX");
    mixer->ExposeVolume("MasterVol", mixer->master());
    AudioSource* s = MakeSource(false);
    s->outputAudioMixerGroup = sfx;
    s->volume = 0.5f;
    s->Play();
    world.Tick(kDt);
    ASSERT_EQ(rec->voices.size(), 1u);
    EXPECT_TRUE(rec->voices[0].playing);
    EXPECT_FLOAT_EQ(rec->voices[0].gain, 0.5f);
    // -6.0206 dB is a factor of 0.5, so the source's own 0.5 becomes 0.25. The source plays into
    // SFX, so the change reaches it through the parent group.
    mixer->SetFloat("MasterVol", -6.0206f);
    world.Tick(kDt);
    EXPECT_NEAR(rec->voices[0].gain, 0.25f, 1e-3f);
    mixer->SetFloat("MasterVol", -80.0f);
    world.Tick(kDt);
    EXPECT_EQ(rec->voices[0].gain, 0.0f);
    world.Destroy(s->gameObject());
    world.Tick(kDt);
    world.Tick(kDt);
    // The recorder keeps the last list it was given, so this holds only if an empty list is
    // submitted once the source is gone.
    EXPECT_TRUE(rec->voices.empty());
}

}  // namespace
