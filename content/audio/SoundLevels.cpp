/*
 * Turns a clip's name into a linear peak: NORMAL_HIT, -8 + 4 = -4 dB, gives about 0.63.
 */
#include "content/audio/SoundLevels.h"

#include <cmath>

namespace sounds {

float PeakFor(std::string_view clip) {
    float db = kCommonPeakDb;
    for (const Level& l : kLevels)
        if (l.clip == clip) db += l.gainDb;
    return std::pow(10.0f, db / 20.0f);
}

}  // namespace sounds
