/*
 * Turns a skill into the marker angle a player aims for, using random numbers from the stream the
 * caller passes in. Uniform takes one number from it and Normal two, so changing a skill's
 * distribution also shifts the later draws of a seeded player.
 */
#include "app/SimulatedPlayerSkills.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

double Uniform(engine::RandomStream& hand, double lo, double hi) {
    return lo + (hi - lo) * hand.NextDouble();
}

double Normal(engine::RandomStream& hand, double sigma) {
    // Flipped so that the logarithm below never gets zero. This is the Box-Muller transform.
    const double u = 1.0 - hand.NextDouble();  // (0, 1]
    return sigma * std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * 3.14159265358979323846 * hand.NextDouble());
}

}  // namespace

const char* SkillName(Skill s) {
    switch (s) {
        case Skill::Perfect:
            return "perfect";
        case Skill::Good:
            return "good";
        case Skill::Casual:
            return "casual";
        case Skill::Random:
            return "random";
    }
    return "";
}

std::optional<Skill> ParseSkill(const std::string& text) {
    for (Skill s : {Skill::Perfect, Skill::Good, Skill::Casual, Skill::Random})
        if (text == SkillName(s)) return s;
    return std::nullopt;
}

float DrawAngle(Skill skill, engine::RandomStream& hand, float perfectBand, float end) {
    // Aim inside the band's edges: the marker moves a little between the decision and the tap.
    const double inner = end - 1.0;
    // With a band of 5 degrees, Perfect stays within 4, Good lands inside the band about 68 % of
    // the time and Casual, with a sigma of 12.5, about 31 %.
    double a = 0.0;
    switch (skill) {
        case Skill::Perfect:
            a = Uniform(hand, -0.8 * perfectBand, 0.8 * perfectBand);
            break;
        case Skill::Good:
            a = Normal(hand, perfectBand);
            break;
        case Skill::Casual:
            a = Normal(hand, 2.5 * perfectBand);
            break;
        case Skill::Random:
            a = Uniform(hand, -inner, inner);
            break;
    }
    // The normal draws have no bounds, so the tails are pulled in here. The range is valid only
    // when end is at least 1.
    return static_cast<float>(std::clamp(a, -inner, inner));
}

}  // namespace app
