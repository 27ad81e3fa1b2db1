#pragma once
// How a simulated player taps: the skills and the marker angle each one aims at.
#include <optional>
#include <string>

#include "engine/core/Random.h"

namespace app {

enum class Skill { Perfect, Good, Casual, Random };

const char* SkillName(Skill s);
std::optional<Skill> ParseSkill(const std::string& text);

// The marker angle (degrees, 0 the centre) a player of `skill` taps at, from its own draws;
// `perfectBand` and `end` are the half widths of the perfect band and of the meter.
float DrawAngle(Skill skill, engine::RandomStream& hand, float perfectBand, float end);

}  // namespace app
