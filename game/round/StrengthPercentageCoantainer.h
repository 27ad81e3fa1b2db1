#pragma once
// One row of the strength table: tap percentages _MinInputPerc.._MaxInputPerc (0..100, the
// closeness to the meter's centre) give _MinMultipler.._MaxMultipler percent of extra strength.
#include <string>

struct StrengthPercentageCoantainer {
    std::string name;
    float _MinInputPerc = 0.0f;
    float _MaxInputPerc = 0.0f;
    float _MinMultipler = 0.0f;
    float _MaxMultipler = 0.0f;
};
