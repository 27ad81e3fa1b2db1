#pragma once
// A colour ramp over 0..1: keys of colour at times, blended linearly between them, the end keys'
// colours beyond them. Without keys it is opaque white, so multiplying by it changes nothing.
#include <initializer_list>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct GradientKey {
    float time = 0.0f;
    Color color;
};

class Gradient {
  public:
    Gradient() = default;
    Gradient(std::initializer_list<GradientKey> keys);
    static Gradient Between(const Color& start, const Color& end) { return {{0.0f, start}, {1.0f, end}}; }

    Color Evaluate(float t) const;
    void AddKey(float time, const Color& color);
    const std::vector<GradientKey>& keys() const { return keys_; }

  private:
    std::vector<GradientKey> keys_;  // sorted by time
};

}  // namespace engine
