#pragma once
// Turns the tap's closeness to the meter's centre into extra strength, by the designers' table.
#include <vector>

#include "engine/scene/Component.h"
#include "game/round/StrengthPercentageCoantainer.h"

class PowerLogicScript : public engine::Component {
  public:
    // Expected to cover 0..100 without gaps.
    std::vector<StrengthPercentageCoantainer> _StrengthPercentageCoantainerList;

    // currStrength plus the percentage of the first row covering currMeterperc_ (ends included).
    // Without such a row the strength comes back unchanged and an error is logged.
    float GetFinalStrength(float currStrength, float currMeterperc_) const;
};
