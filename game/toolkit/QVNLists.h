#pragma once
// In-place shuffles for any indexable list.
#include <utility>

#include "engine/core/Random.h"

namespace Quorvane::Tools {

class QVNLists {
  public:
    // Uniform forward Fisher-Yates on the shared random stream.
    template <typename List>
    static void Shuffle(List& ts) {
        const int n = static_cast<int>(ts.size());
        for (int i = 0; i < n - 1; ++i) {
            const int j = engine::Random::Range(i, n);
            using std::swap;
            swap(ts[static_cast<size_t>(i)], ts[static_cast<size_t>(j)]);
        }
    }
};

}  // namespace Quorvane::Tools
