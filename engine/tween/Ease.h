#pragma once
// Easing: how a tween's progress (0 at its start, 1 at its end) maps to the share of the way
// travelled. Back and elastic overshoot; every kind starts at 0 and ends at 1.
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased share for progress t in [0, 1].
float Evaluate(Ease ease, float t);

// "OutBounce" for Ease::OutBounce: the names design data uses.
const char* EaseName(Ease ease);
// False, and `out` untouched, for a name that is no kind.
bool ParseEase(std::string_view name, Ease& out);

}  // namespace engine
