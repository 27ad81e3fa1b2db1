/*
 * Produces repeatable pseudo-random numbers from four words of state and shapes them into ranges,
 * discs and spheres. Every value comes from NextUInt, so an extra or missing draw shifts all later
 * results of that stream. The functions in Random work on one shared stream, which InitState
 * reseeds.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

void RandomStream::Seed(uint32_t seed) {
    // Mersenne-style initialisation of xorshift128, so nearby seeds give unrelated streams.
    s_[0] = seed;
    for (int i = 1; i < 4; ++i)
        s_[i] = 1812433253u * (s_[i - 1] ^ (s_[i - 1] >> 30)) + static_cast<uint32_t>(i);
    // An all-zero state would make NextUInt return 0 for ever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomStream::NextUInt() {
    uint32_t t = s_[0] ^ (s_[0] << 11);
    s_[0] = s_[1];
    s_[1] = s_[2];
    s_[2] = s_[3];
    s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
    return s_[3];
}

float RandomStream::Value() {
    // Keeps 23 bits, which a float holds exactly; dividing by the largest such value makes 1
    // reachable.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

double RandomStream::NextDouble() {
    // The first draw supplies the high bits, so the order of the two calls is part of the result.
    const uint64_t high = NextUInt() >> 5, low = NextUInt() >> 6;  // 27 + 26 bits
    return static_cast<double>((high << 26) | low) * 0x1.0p-53;
}

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow an int, as from -2000000000 to 2000000000.
    // An empty range returned above uses up no draw.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

float RandomStream::Range(float min, float max) {
    return min + (max - min) * Value();
}

Vector2 RandomStream::InsideUnitCircle() {
    const float angle = Value() * 2.0f * Mathf::PI;
    // The square root spreads points evenly by area: half fall within radius 0.707, which encloses
    // half the disc.
    const float r = std::sqrt(Value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

Vector3 RandomStream::OnUnitSphere() {
    // Bands of equal height on a sphere have equal area, so an even z gives an even spread.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Value() * 2.0f * Mathf::PI;
    const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 RandomStream::InsideUnitSphere() {
    // Volume grows with the cube of the radius, so the cube root keeps points from crowding the
    // centre.
    return OnUnitSphere() * std::cbrt(Value());
}

namespace Random {
uint32_t StreamSeed(uint32_t seed, uint32_t n) {
    if (n == 0) return seed;
    // The odd constant spreads consecutive stream numbers over the seeds; the first draw hides it.
    return RandomStream(seed ^ (n * 0x9E3779B9u)).NextUInt();
}
RandomStream& Shared() {
    // Created on first use with seed 1, which stays in force until InitState is called.
    static RandomStream stream(1);
    return stream;
}
void InitState(uint32_t seed) {
    Shared().Seed(seed);
}
}  // namespace Random

}  // namespace engine
