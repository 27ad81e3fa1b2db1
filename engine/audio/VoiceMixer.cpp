/*
 * Keeps a fixed table of voice slots that Update fills from the players' states and Render turns
 * into sound. Update matches states to slots by id and sets targets and flags; Render moves fade
 * and gain towards them frame by frame, adds each voice into the buffer and limits the sum. A
 * state's position is read just when a slot is filled or restarted; in between, the slot advances
 * its own read place. Both change the same slots without locking here, so callers must keep them
 * from overlapping.
 */
#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

// The step is the fade change per output frame: 0.005 s at 48000 Hz is 240 frames, so 1/240. The
// inner max keeps a zero ramp from dividing by zero; the step is then 1 and a fade takes one
// frame.
VoiceMixer::VoiceMixer(int outputRate, float rampSeconds)
    : rate_(outputRate),
      fadeStep_(1.0f / std::max(1.0f, rampSeconds * static_cast<float>(outputRate))),
      limiter_(outputRate) {
    slots_.resize(kMaxVoices);
}

namespace {
// A sound that starts from its first frame at (nearly) zero brings its own attack: ramping it in
// as well would eat a sharp one (a 5 ms ramp takes 5 dB off a click that decays in 8 ms).
bool StartsQuietly(const AudioClip* clip, double read) {
    constexpr float kQuiet = 0.02f;
    // A start partway into the clip may land on a loud sample, so it is ramped whatever the first
    // frame holds.
    if (!clip || read > 0.0 || clip->samples() == 0) return false;
    for (int c = 0; c < clip->channels(); ++c)
        if (std::fabs(clip->Sample(0, c)) > kQuiet) return false;
    return true;
}
}  // namespace

VoiceMixer::Slot* VoiceMixer::Find(uint32_t id) {
    for (Slot& s : slots_)
        if (s.used && s.id == id) return &s;
    return nullptr;
}

// Reusing a silent slot drops its read place, but its player can still resume: Update finds no
// slot for the id and fills a new one from the state's position.
VoiceMixer::Slot* VoiceMixer::FreeSlot() {
    for (Slot& s : slots_)
        if (!s.used) return &s;
    // All busy: take the quietest silent one, else nothing.
    for (Slot& s : slots_)
        if (s.fade <= 0.0f && !s.wantPlaying) return &s;
    return nullptr;
}

int VoiceMixer::activeVoices() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.used; }));
}

void VoiceMixer::Update(std::span<const VoiceState> voices) {
    for (Slot& s : slots_) s.seen = false;
    for (const VoiceState& v : voices) {
        Slot* s = Find(v.id);
        if (!s) {
            if (!v.playing || !v.clip) continue;
            s = FreeSlot();
            // With no slot to be had the voice is skipped for now; a later Update tries again and
            // joins at the position the player has reached by then.
            if (!s) continue;
            *s = Slot{};
            s->used = true;
            s->id = v.id;
            s->generation = v.generation;
            s->clip = v.clip;
            s->read = v.position;
        }
        s->seen = true;
        s->loop = v.loop;
        s->targetGain = v.gain;
        s->wantPlaying = v.playing && v.clip != nullptr;
        // A new generation or clip means a restart. While the old sound is still audible the new
        // one is parked in nextClip and nextRead, and Render swaps it in at zero fade; a silent
        // slot switches at once.
        if (v.generation != s->generation || v.clip != s->clip) {
            s->generation = v.generation;
            s->finished = false;
            if (s->fade > 0.0f) {
                s->restartPending = true;
                s->nextClip = v.clip;
                s->nextRead = v.position;
            } else {
                s->clip = v.clip;
                s->read = v.position;
                s->restartPending = false;
                s->nextClip.reset();
                if (s->wantPlaying && StartsQuietly(s->clip.get(), s->read)) {
                    s->fade = 1.0f;
                    s->gain = s->targetGain;
                }
            }
        }
        // From silence the gain jumps straight to its target, since gliding up from 0 would add a
        // second ramp on top of the fade.
        if (s->fade <= 0.0f && s->wantPlaying && !s->restartPending && s->gain == 0.0f) {
            s->gain = s->targetGain;
            if (StartsQuietly(s->clip.get(), s->read)) s->fade = 1.0f;
        }
    }
    // Players that are gone fade out and free their slot.
    for (Slot& s : slots_)
        if (s.used && !s.seen) s.wantPlaying = false;
}

int VoiceMixer::RenderSteady(Slot& s, float* out, int i, int frames) const {
    const AudioClip& c = *s.clip;
    const int ch = c.channels();
    const float* d = c.data().data();
    // Stopping short of the last frame means f0 + 1 is a valid frame, so the loop needs no bounds
    // check or wrap. Render's slower path handles the last frame.
    const double last = static_cast<double>(c.samples()) - 1.0;
    const double step = static_cast<double>(c.frequency()) / rate_;
    const float k = s.gain;
    double read = s.read;
    for (; i < frames && read < last; ++i) {
        const int f0 = static_cast<int>(read);
        const float frac = static_cast<float>(read - f0);
        const float* a = d + static_cast<ptrdiff_t>(f0) * ch;
        const float* b = a + ch;
        const float l = a[0] + (b[0] - a[0]) * frac;
        const float r = ch == 1 ? l : a[1] + (b[1] - a[1]) * frac;
        out[2 * i] += l * k;
        out[2 * i + 1] += r * k;
        read += step;
    }
    s.read = read;
    return i;
}

void VoiceMixer::Render(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    for (Slot& s : slots_) {
        if (!s.used) continue;
        for (int i = 0; i < frames; ++i) {
            const bool audible = s.wantPlaying && !s.finished && !s.restartPending && s.clip;
            // The common case, a voice playing at full fade and steady volume away from the clip's
            // end, runs in a tight loop; everything else takes the careful path below, sample by sample.
            if (audible && s.fade >= 1.0f && std::fabs(s.targetGain - s.gain) <= fadeStep_) {
                // The remaining difference is at most one step, so this jump is no larger than the
                // usual glide.
                s.gain = s.targetGain;
                i = RenderSteady(s, out, i, frames);
                if (i == frames) break;
            }
            if (audible) {
                s.fade = std::min(1.0f, s.fade + fadeStep_);
            } else {
                s.fade = std::max(0.0f, s.fade - fadeStep_);
            }
            if (s.fade <= 0.0f) {
                if (s.restartPending) {
                    s.clip = s.nextClip;
                    s.nextClip.reset();
                    s.read = s.nextRead;
                    s.restartPending = false;
                    s.finished = false;
                    if (StartsQuietly(s.clip.get(), s.read)) {
                        s.fade = 1.0f;
                        s.gain = s.targetGain;
                    }
                    continue;
                }
                // A player that is merely paused is still seen and keeps its slot; one missing
                // from the latest Update gives it up here, once its fade has reached zero.
                if (!s.seen && !s.wantPlaying) {
                    s = Slot{};
                    break;
                }
                if (!audible) continue;  // paused, stopped or done: hold the place silently
            }
            // Volume changes glide over about the same ramp.
            s.gain += std::clamp(s.targetGain - s.gain, -fadeStep_, fadeStep_);
            const AudioClip& c = *s.clip;
            const int n = c.samples();
            if (n == 0 || (!s.loop && s.read >= n)) {
                s.finished = true;
                continue;
            }
            const int f0 = static_cast<int>(s.read);
            const float frac = static_cast<float>(s.read - f0);
            // The last frame has no successor: a loop blends it with frame 0, while a one-shot
            // blends it with itself. At 99.5 of 100 frames that is 99 with 0, or 99 alone.
            const int f1 = f0 + 1 < n ? f0 + 1 : (s.loop ? 0 : f0);
            const float k = s.gain * s.fade;
            const int ch = c.channels();
            const float l = c.Sample(f0, 0) + (c.Sample(f1, 0) - c.Sample(f0, 0)) * frac;
            const float r = ch == 1 ? l : c.Sample(f0, 1) + (c.Sample(f1, 1) - c.Sample(f0, 1)) * frac;
            out[2 * i] += l * k;
            out[2 * i + 1] += r * k;
            s.read += static_cast<double>(c.frequency()) / rate_;
            // The remainder keeps the fraction, so a loop of 100 frames passing 100.4 goes on at
            // 0.4 and stays in pitch.
            if (s.read >= n) {
                if (s.loop)
                    s.read = std::fmod(s.read, static_cast<double>(n));
                else
                    s.finished = true;
            }
        }
    }
    // Runs even when no voice sounds, so that frames still held in the look-ahead delay come out.
    limiter_.Process(out, frames);
}

}  // namespace engine
