#pragma once
// The shared random generator. One seedable stream for the whole game, the same on every machine
// (no standard-library distributions, whose results differ between implementations).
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
void InitState(uint32_t seed);
RandomStream& Shared();
inline float value() { return Shared().Value(); }
inline int Range(int min, int max) { return Shared().Range(min, max); }
inline float Range(float min, float max) { return Shared().Range(min, max); }
inline Vector2 insideUnitCircle() { return Shared().InsideUnitCircle(); }
inline Vector3 insideUnitSphere() { return Shared().InsideUnitSphere(); }
inline Vector3 onUnitSphere() { return Shared().OnUnitSphere(); }
}  // namespace Random

}  // namespace engine
