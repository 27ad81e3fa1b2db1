#pragma once
// The one random generator: seedable streams, the same on every machine (no standard-library
// distributions, whose results differ between implementations).
//
// Seeding: every stream starts from a 32-bit seed. The game's shared stream takes the run's seed
// (--seed); a stream that must not move the shared one takes a seed of its own: a particle system
// its randomSeed (or a draw of the shared stream), a code-made noise its recipe's number, and the
// streams of a simulation the run's seed and their stream number (StreamSeed).
#include <cstdint>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class RandomStream {
  public:
    explicit RandomStream(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextUInt();
    // [0, 1]
    float Value();
    // [0, 1), with 53 random bits (two draws).
    double NextDouble();
    // [min, max); min when max <= min.
    int Range(int min, int max);
    // [min, max]
    float Range(float min, float max);
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();

  private:
    uint32_t s_[4] = {};
};

namespace Random {
// The seed of stream `n` of a run seeded with `seed`: unrelated to the run's stream and to every other
// n. Stream 0 is the run's own seed.
uint32_t StreamSeed(uint32_t seed, uint32_t n);
void InitState(uint32_t seed);
RandomStream& Shared();
inline float value() {
    return Shared().Value();
}
inline int Range(int min, int max) {
    return Shared().Range(min, max);
}
inline float Range(float min, float max) {
    return Shared().Range(min, max);
}
inline Vector2 insideUnitCircle() {
    return Shared().InsideUnitCircle();
}
inline Vector3 insideUnitSphere() {
    return Shared().InsideUnitSphere();
}
inline Vector3 onUnitSphere() {
    return Shared().OnUnitSphere();
}
}  // namespace Random

}  // namespace engine
