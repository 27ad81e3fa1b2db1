#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceMixer::VoiceMixer(int outputRate, float rampSeconds)
    : rate_(outputRate), fadeStep_(1.0f / std::max(1.0f, rampSeconds * static_cast<float>(outputRate))) {
    slots_.resize(kMaxVoices);
}

VoiceMixer::Slot* VoiceMixer::Find(uint32_t id) {
    for (Slot& s : slots_)
        if (s.used && s.id == id) return &s;
    return nullptr;
}

VoiceMixer::Slot* VoiceMixer::FreeSlot() {
    for (Slot& s : slots_)
        if (!s.used) return &s;
    // All busy: take the quietest silent one, else nothing.
    for (Slot& s : slots_)
        if (s.fade <= 0.0f && !s.wantPlaying) return &s;
    return nullptr;
}

int VoiceMixer::activeVoices() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.used; }));
}

void VoiceMixer::Update(std::span<const VoiceState> voices) {
    for (Slot& s : slots_) s.seen = false;
    for (const VoiceState& v : voices) {
        Slot* s = Find(v.id);
        if (!s) {
            if (!v.playing || !v.clip) continue;
            s = FreeSlot();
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
            }
        }
        if (s->fade <= 0.0f && s->wantPlaying && !s->restartPending && s->gain == 0.0f) s->gain = s->targetGain;
    }
    // Players that are gone fade out and free their slot.
    for (Slot& s : slots_)
        if (s.used && !s.seen) s.wantPlaying = false;
}

void VoiceMixer::Render(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    for (Slot& s : slots_) {
        if (!s.used) continue;
        for (int i = 0; i < frames; ++i) {
            const bool audible = s.wantPlaying && !s.finished && !s.restartPending && s.clip;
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
                    continue;
                }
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
            const int f1 = f0 + 1 < n ? f0 + 1 : (s.loop ? 0 : f0);
            const float k = s.gain * s.fade;
            const int ch = c.channels();
            const float l = c.Sample(f0, 0) + (c.Sample(f1, 0) - c.Sample(f0, 0)) * frac;
            const float r = ch == 1 ? l : c.Sample(f0, 1) + (c.Sample(f1, 1) - c.Sample(f0, 1)) * frac;
            out[2 * i] += l * k;
            out[2 * i + 1] += r * k;
            s.read += static_cast<double>(c.frequency()) / rate_;
            if (s.read >= n) {
                if (s.loop) s.read = std::fmod(s.read, static_cast<double>(n));
                else s.finished = true;
            }
        }
    }
    for (size_t i = 0; i < static_cast<size_t>(frames) * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
