#pragma once
// A float's bits, for comparisons that must tell -0 from +0 and see a NaN equal to itself. Through
// memcpy: the browser build's standard library (emscripten 3.1.6) has no std::bit_cast.
#include <cstdint>
#include <cstring>

namespace engine {

inline uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace engine
