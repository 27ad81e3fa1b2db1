/*
 * Looks up the tap percentage in the strength table and blends within the matching row.
 */
#include "game/round/PowerLogicScript.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"

float PowerLogicScript::GetFinalStrength(float currStrength, float currMeterperc_) const {
    for (const StrengthPercentageCoantainer& row : _StrengthPercentageCoantainerList) {
        if (row._MinInputPerc <= currMeterperc_ && currMeterperc_ <= row._MaxInputPerc) {
            // A row of zero width would divide by zero; it gives its _MinMultipler instead.
            const float span = row._MaxInputPerc - row._MinInputPerc;
            const float t =
                span != 0.0f ? engine::Mathf::Clamp01((currMeterperc_ - row._MinInputPerc) / span) : 0.0f;
            const float m = row._MinMultipler + t * (row._MaxMultipler - row._MinMultipler);
            // With a row 50..100 giving 10..20, a tap of 75 yields 15 percent, so strength 40
            // becomes 46.
            return m / 100.0f * currStrength + currStrength;
        }
    }
    // A table with a gap: play the shot with the plain strength rather than none.
    engine::Debug::LogError("PowerLogicScript: no strength row covers " + std::to_string(currMeterperc_));
    return currStrength;
}
