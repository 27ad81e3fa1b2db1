// The sound's share of a frame: advancing 16 players through mixer groups on the main thread, and
// rendering a device buffer of 1024 stereo frames with 16 and 64 voices on the audio thread.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/scene/World.h"

using namespace engine;

static void BM_AdvanceSixteenPlayers(benchmark::State& state) {
    World world;
    auto mixer = AudioMixer::Create("Main");
    auto sfx = mixer->AddGroup("SFX");
    mixer->ExposeVolume("MasterVol", mixer->master());
    auto clip = Synth::Tone("tone", 440.0f, 2.0f);
    for (int i = 0; i < 16; ++i) {
        AudioSource* s = world.CreateGameObject("player")->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->outputAudioMixerGroup = sfx;
        s->Play();
    }
    world.Tick(1.0f / 60.0f);
    for (auto _ : state) world.Tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * world.GetService<AudioSystem>().playingCount());
}
BENCHMARK(BM_AdvanceSixteenPlayers);

// One device buffer (1024 stereo frames at 48 kHz, a 21.3 ms callback) with `voices` playing at
// once through the limiter. "period_pct" is the render time in percent of the callback period: the audio
// thread's budget is about 1 % of it.
static void BM_RenderVoices(benchmark::State& state) {
    constexpr int kFrames = 1024;
    constexpr int kRate = 48000;
    VoiceMixer mixer(kRate);
    std::vector<VoiceState> voices(static_cast<size_t>(state.range(0)));
    auto clip = Synth::Tone("tone", 440.0f, 2.0f, Synth::Wave::Sine, 0.05f, 44100);
    for (size_t i = 0; i < voices.size(); ++i) {
        voices[i].id = static_cast<uint32_t>(i + 1);
        voices[i].clip = clip;
        voices[i].generation = 1;
        voices[i].playing = true;
        voices[i].loop = true;
        voices[i].gain = 0.5f;
    }
    mixer.Update(voices);
    std::vector<float> out(2 * kFrames);
    for (auto _ : state) {
        mixer.Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames * state.range(0));
    const double period = static_cast<double>(kFrames) / kRate;
    state.counters["period_pct"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * period / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderVoices)->Arg(16)->Arg(64);
