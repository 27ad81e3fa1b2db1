#include "content/audio/SynthesizedSounds.h"

#include <cmath>
#include <span>

namespace sounds {

namespace {

using engine::Synth::AddNoise;
using engine::Synth::AddTone;
using engine::Synth::Layer;

constexpr float kTwoPi = 6.28318530718f;

// The clip has no name here; the game copies the samples into a clip of its own that carries one.
Clip Silence(float seconds, int rate) {
    return engine::Synth::Silence("", seconds, 1, rate);
}

// A sine whose pitch glides exponentially from f0 to f1.
Layer Glide(float start, float seconds, float f0, float f1, float gain, float attack, float decay) {
    // Fields not named here keep the defaults of Layer, as they do in Noise below.
    return {.start = start,
            .seconds = seconds,
            .gain = gain,
            .attack = attack,
            .decay = decay,
            .from = f0,
            .to = f1};
}

// A tone of one pitch.
Layer Tone(float start, float seconds, float f, float gain, float attack, float decay) {
    return Glide(start, seconds, f, f, gain, attack, decay);
}

// Noise through a low-pass at `cutoff` Hz.
Layer Noise(float start, float seconds, float cutoff, float gain, float attack, float decay, uint32_t seed) {
    return {.start = start,
            .seconds = seconds,
            .gain = gain,
            .attack = attack,
            .decay = decay,
            .cutoff = cutoff,
            .seed = seed};
}

// Brings the peak to full scale (the game sets each sound's level, SoundLevels.h) and fades the
// last few milliseconds so a clip never ends with a click.
Clip Finish(Clip s) {
    // Works in place on the shared clip and returns the same one. The fade covers the last 5 ms,
    // so a recipe's loudest moment should come before that.
    engine::Synth::Normalize(*s, 1.0f);
    engine::Synth::FadeOut(*s, 0.005f);
    return s;
}

// Equal temperament: 12 semitones double the frequency, so 12 gives 880 Hz, -12 gives 220 Hz and 3
// gives about 523 Hz, a C5.
float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

}  // namespace

// A short burst of noise makes the crack, and a tone falling an octave beneath it, with twice the
// decay time, makes the body.
Clip BatHit(int rate) {
    auto s = Silence(kBatHitSeconds, rate);
    AddNoise(*s, Noise(0.0f, 0.25f, 3500.0f, 1.0f, 0.001f, 0.03f, 11));
    AddTone(*s, Glide(0.0f, 0.25f, 220.0f, 110.0f, 0.7f, 0.002f, 0.06f));
    return Finish(s);
}

// The strike ends at 0.3 s, while two steady tones a fifth apart (1250 and 1875 Hz) ring on to the
// clip's full 0.6 s. That ring is what sets it apart from BatHit.
Clip PerfectHit(int rate) {
    auto s = Silence(kPerfectHitSeconds, rate);
    AddNoise(*s, Noise(0.0f, 0.3f, 6000.0f, 1.0f, 0.0005f, 0.02f, 12));
    AddTone(*s, Glide(0.0f, 0.3f, 260.0f, 120.0f, 0.8f, 0.002f, 0.08f));
    AddTone(*s, Tone(0.0f, 0.6f, 1250.0f, 0.35f, 0.002f, 0.18f));
    AddTone(*s, Tone(0.0f, 0.6f, 1875.0f, 0.2f, 0.002f, 0.12f));
    return Finish(s);
}

Clip Bounce(int rate) {
    auto s = Silence(kBounceSeconds, rate);
    AddTone(*s, Glide(0.0f, 0.15f, 140.0f, 70.0f, 1.0f, 0.002f, 0.04f));
    AddNoise(*s, Noise(0.0f, 0.05f, 1200.0f, 0.4f, 0.001f, 0.01f, 13));
    return Finish(s);
}

Clip Coin(int rate) {
    auto s = Silence(kCoinSeconds, rate);
    AddTone(*s, Tone(0.0f, 0.08f, Note(14), 0.6f, 0.002f, 0.05f));   // B5
    // The second note enters at 0.07 s, before the first ends at 0.08 s, so no gap is heard. It
    // ends at 0.07 + 0.33 = 0.4 s, the clip's length; the next line adds its octave, 12 semitones
    // up.
    AddTone(*s, Tone(0.07f, 0.33f, Note(19), 0.6f, 0.002f, 0.12f));  // E6
    AddTone(*s, Tone(0.07f, 0.33f, Note(31), 0.15f, 0.002f, 0.08f));
    return Finish(s);
}

Clip Pickup(int rate) {
    auto s = Silence(kPickupSeconds, rate);
    AddTone(*s, Glide(0.0f, 0.12f, 800.0f, 1600.0f, 1.0f, 0.003f, 0.05f));
    return Finish(s);
}

Clip Unlock(int rate) {
    auto s = Silence(kUnlockSeconds, rate);
    const int steps[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    // Each note starts 0.1 s after the one before, and all of them end together: the last starts
    // at 0.3 s and lasts 0.6 s, reaching the clip's 0.9 s.
    for (int i = 0; i < 4; ++i)
        AddTone(*s, Tone(0.1f * static_cast<float>(i), 0.9f - 0.1f * static_cast<float>(i), Note(steps[i]),
                         0.5f, 0.004f, 0.25f));
    AddNoise(*s, Noise(0.3f, 0.6f, 9000.0f, 0.08f, 0.05f, 0.2f, 14));
    return Finish(s);
}

Clip Button(int rate) {
    auto s = Silence(kButtonSeconds, rate);
    AddTone(*s, Tone(0.0f, 0.05f, 2000.0f, 1.0f, 0.0005f, 0.008f));
    AddNoise(*s, Noise(0.0f, 0.02f, 5000.0f, 0.3f, 0.0005f, 0.004f, 15));
    return Finish(s);
}

Clip Upgrade(int rate) {
    auto s = Silence(kUpgradeSeconds, rate);
    AddTone(*s, Glide(0.0f, 0.25f, 400.0f, 900.0f, 0.8f, 0.005f, 0.12f));
    // Enters while the glide is still rising and ends at 0.18 + 0.17 = 0.35 s, with the clip.
    AddTone(*s, Tone(0.18f, 0.17f, Note(24), 0.3f, 0.002f, 0.06f));  // A6 sparkle
    return Finish(s);
}

Clip Popup(int rate) {
    auto s = Silence(kPopupSeconds, rate);
    // The slow 0.08 s attack makes the noise swell in like a breath instead of striking.
    AddNoise(*s, Noise(0.0f, 0.3f, 1800.0f, 0.6f, 0.08f, 0.06f, 16));
    AddTone(*s, Glide(0.05f, 0.25f, 500.0f, 660.0f, 0.5f, 0.01f, 0.08f));
    return Finish(s);
}

Clip Distance(int rate) {
    auto s = Silence(kDistanceSeconds, rate);
    // The three partials stand at 2 : 3 : 6, and the higher ones are quieter and die sooner, so
    // the tone mellows as it rings.
    AddTone(*s, Tone(0.0f, 0.7f, 880.0f, 0.6f, 0.003f, 0.22f));
    AddTone(*s, Tone(0.0f, 0.7f, 1320.0f, 0.35f, 0.003f, 0.16f));
    AddTone(*s, Tone(0.0f, 0.7f, 2640.0f, 0.1f, 0.003f, 0.08f));
    return Finish(s);
}

Clip MeterTap(int rate) {
    auto s = Silence(kMeterTapSeconds, rate);
    // A soft wooden tock: a falling knock and a breath of noise.
    AddTone(*s, Glide(0.0f, 0.08f, 900.0f, 520.0f, 1.0f, 0.001f, 0.018f));
    AddNoise(*s, Noise(0.0f, 0.03f, 3000.0f, 0.35f, 0.0005f, 0.006f, 19));
    return Finish(s);
}

Clip Purchase(int rate) {
    auto s = Silence(kPurchaseSeconds, rate);
    // The till: a knock, then two bright bells and a shimmer.
    AddNoise(*s, Noise(0.0f, 0.04f, 2500.0f, 0.5f, 0.0005f, 0.01f, 20));
    AddTone(*s, Tone(0.03f, 0.5f, Note(19), 0.55f, 0.002f, 0.14f));  // E6
    AddTone(*s, Tone(0.11f, 0.44f, Note(26), 0.5f, 0.002f, 0.16f));  // B6
    AddNoise(*s, Noise(0.1f, 0.4f, 10000.0f, 0.07f, 0.02f, 0.12f, 21));
    return Finish(s);
}

Clip BestDistance(int rate) {
    auto s = Silence(kBestDistanceSeconds, rate);
    // Three notes up (G5 B5 D6) over a rising whoosh.
    const int steps[] = {10, 14, 17};
    for (int i = 0; i < 3; ++i) {
        const float at = 0.09f * static_cast<float>(i);
        AddTone(*s, Tone(at, 0.8f - at, Note(steps[i]), 0.5f, 0.003f, 0.2f));
        AddTone(*s, Tone(at, 0.8f - at, Note(steps[i] + 12), 0.12f, 0.003f, 0.1f));
    }
    AddNoise(*s, Noise(0.0f, 0.5f, 7000.0f, 0.1f, 0.15f, 0.12f, 22));
    return Finish(s);
}

Clip LevelTarget(int rate) {
    auto s = Silence(kLevelTargetSeconds, rate);
    // A short fanfare: C5 E5 G5 and a held C6 with its octave.
    const int steps[] = {3, 7, 10};
    for (int i = 0; i < 3; ++i)
        AddTone(*s, Tone(0.1f * static_cast<float>(i), 0.16f, Note(steps[i]), 0.5f, 0.004f, 0.09f));
    AddTone(*s, Tone(0.3f, 0.8f, Note(15), 0.55f, 0.004f, 0.3f));
    AddTone(*s, Tone(0.3f, 0.8f, Note(27), 0.15f, 0.004f, 0.2f));
    AddTone(*s, Tone(0.3f, 0.8f, Note(-9), 0.3f, 0.01f, 0.35f));  // C4 under it
    AddNoise(*s, Noise(0.3f, 0.6f, 9000.0f, 0.06f, 0.05f, 0.2f, 23));
    return Finish(s);
}

Clip BetweenRounds(int rate) {
    const float beat = kBetweenRoundsSeconds / 16.0f;
    auto s = Silence(kBetweenRoundsSeconds, rate);
    // C, A minor, F, G: a bass note each bar and a plucked arpeggio over it; 99 is a rest.
    const int bass[4] = {-21, -24, -28, -26};
    const int arp[16] = {3, 7, 10, 7, 0, 3, 7, 99, -4, 0, 3, 0, -2, 2, 5, 99};
    for (int bar = 0; bar < 4; ++bar)
        AddTone(*s,
                Tone(4.0f * beat * static_cast<float>(bar), 3.8f * beat, Note(bass[bar]), 0.5f, 0.02f, 0.6f));
    for (int i = 0; i < 16; ++i) {
        if (arp[i] == 99) continue;
        const float at = beat * static_cast<float>(i);
        AddTone(*s, Tone(at, beat * 0.95f, Note(arp[i]), 0.35f, 0.004f, 0.12f));
        AddTone(*s, Tone(at, beat * 0.95f, Note(arp[i]) * 2.0f, 0.06f, 0.004f, 0.06f));
    }
    return Finish(s);
}

Clip LevelUpMusic(int rate) {
    // 4 s over 16 steps gives 0.25 s a step. The layout below follows from this, so a new length
    // changes the tempo and not the number of notes.
    const float beat = kLevelUpMusicSeconds / 16.0f;  // 120 bpm in eighth notes
    auto s = Silence(kLevelUpMusicSeconds, rate);
    // Melody and bass in semitones from A4; 99 is a rest.
    const int melody[16] = {3, 7, 10, 15, 14, 10, 12, 99, 5, 8, 12, 17, 15, 12, 14, 99};
    const int bass[4] = {-21, -16, -19, -14};  // C3 F3 D3 G3
    for (int i = 0; i < 16; ++i) {
        if (melody[i] == 99) continue;
        const float at = beat * static_cast<float>(i);
        // Each note lasts one and a half steps and so overlaps the next. The last one, at step 14,
        // runs from 3.5 to 3.875 s; a note in place of the final rest would end at 4.125 s, beyond
        // the clip.
        AddTone(*s, Tone(at, beat * 1.5f, Note(melody[i]), 0.45f, 0.005f, 0.12f));
        AddTone(*s, Tone(at, beat * 1.5f, Note(melody[i]) * 2.0f, 0.1f, 0.005f, 0.06f));
    }
    // Four bass notes of four steps each, one a second, fill the 4 s from end to end.
    for (int i = 0; i < 4; ++i)
        AddTone(*s, Tone(4.0f * beat * static_cast<float>(i), 4.0f * beat, Note(bass[i]), 0.4f, 0.01f, 0.5f));
    // A tick on every second step, 0.5 s apart; the shared seed gives them all the same noise.
    for (int i = 0; i < 16; i += 2)
        AddNoise(*s, Noise(beat * static_cast<float>(i), 0.1f, 8000.0f, 0.12f, 0.001f, 0.02f, 17));
    return Finish(s);
}

Clip Crowd(int rate) {
    const float seconds = kCrowdSeconds;
    auto s = Silence(seconds, rate);
    AddNoise(*s, {.seconds = seconds, .cutoff = 900.0f, .seed = 18});
    // Swells whose periods divide the loop, so the end meets the start.
    const std::span<float> data = s->data();
    for (size_t i = 0; i < data.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // The swell factor stays between 0.2 and 1.0, so the murmur never drops out: at 0 s it is
        // 0.6, and at 1 s it is 0.6 + 0.25 - 0.15 = 0.7.
        data[i] *=
            0.6f + 0.25f * std::sin(kTwoPi * t / seconds) + 0.15f * std::sin(kTwoPi * 3.0f * t / seconds);
    }
    // The cross-fade shortens the clip and can change its peak, so scaling comes after it. Finish
    // is not used here because its fade-out would leave a dip each time the loop comes round.
    auto loop = engine::Synth::SeamlessLoop(*s, kCrowdLoopFadeSeconds);
    engine::Synth::Normalize(*loop, 1.0f);
    return loop;
}

}  // namespace sounds
