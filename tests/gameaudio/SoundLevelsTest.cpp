// Every code-made sound plays at the level the table gives it, as the mixer renders it from silence
// (a start ramp once took 5 dB off the button click).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/audio/GameAudio.h"
#include "content/audio/SoundLevels.h"
#include "engine/audio/VoiceMixer.h"

namespace {

TEST(SoundLevels, EverySoundPeaksAtItsDocumentedLevelThroughTheMixer) {
    for (const SoundRecipe& r : GameSoundRecipes()) {
        const std::string name = SoundName(r);
        auto clip = r.make(sounds::kSampleRate);
        engine::Synth::Normalize(*clip, sounds::PeakFor(name));
        engine::VoiceMixer mixer(sounds::kSampleRate);
        engine::VoiceState v;
        v.id = 1;
        v.clip = clip;
        v.generation = 1;
        v.playing = true;
        v.gain = 1.0f;
        mixer.Update({&v, 1});
        std::vector<float> out(static_cast<size_t>(clip->samples() + 4800) * 2);
        mixer.Render(out.data(), static_cast<int>(out.size() / 2));
        float peak = 0.0f;
        for (float x : out) peak = std::max(peak, std::fabs(x));
        const float db = 20.0f * std::log10(peak);
        const float want = 20.0f * std::log10(sounds::PeakFor(name));
        EXPECT_NEAR(db, want, 0.5f) << name;
    }
}

}  // namespace
