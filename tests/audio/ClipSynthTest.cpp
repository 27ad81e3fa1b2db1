/*
 * Checks that clips are synthesized the same way each time and that the shaping steps keep their
 * promises on end points, peak and length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/ClipSynth.h"

namespace {

TEST(ClipSynth, SynthesisIsRepeatableAndShaped) {
    auto a = engine::Synth::Noise("crowd", 0.5f, 0.4f, 9);
    auto b = engine::Synth::Noise("crowd", 0.5f, 0.4f, 9);
    // Half a second at 48000 samples per second.
    EXPECT_EQ(a->samples(), 24000);
    EXPECT_TRUE(std::equal(a->data().begin(), a->data().end(), b->data().begin()));
    engine::Synth::Envelope(*a, 0.01f, 0.1f, 0.5f, 0.1f);
    EXPECT_EQ(a->data().front(), 0.0f);
    EXPECT_EQ(a->data().back(), 0.0f);
    auto hit = engine::Synth::Sweep("hit", 400.0f, 100.0f, 0.2f);
    // The 0.01 s click goes in at 0.05 s, well inside the sweep, so the length stays 0.2 s.
    engine::Synth::MixInto(*hit, *engine::Synth::Tone("click", 2000.0f, 0.01f), 0.5f, 0.05f);
    engine::Synth::Normalize(*hit, 0.9f);
    float peak = 0.0f;
    for (float s : hit->data()) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.9f, 1e-5f);
    EXPECT_NEAR(hit->length(), 0.2f, 1e-4f);
}

}  // namespace
