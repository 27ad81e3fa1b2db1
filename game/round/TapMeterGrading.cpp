// How a stopped meter angle becomes the shot's grade.
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "game/round/GameManager.h"

namespace {
// Both ends belong to the band, so where two bands share an edge the one tested first wins.
bool Within(float lo, float a, float hi) {
    return lo <= a && a <= hi;
}
}  // namespace

float GameManager::MarkerAngle() const {
    if (!_MarkerObjeect) return 0.0f;
    float angle = _MarkerObjeect->transform()->localEulerAngles().y;
    // Brings readings past the sweep's end back to the negative side: with _EndYRot at 75, a
    // reading of 322.5 becomes -37.5.
    if (angle > _EndYRot) angle -= 360.0f;
    return angle;
}

MetertapType GameManager::GetCurrMeterType(float finalRot_) const {
    // The sign is dropped, so a tap grades the same on either side of the centre.
    const float a = std::fabs(finalRot_);
    MetertapType type = MetertapType::PERFECT;
    if (Within(_PerfectStartYRot, a, _PerfectEndYRot))
        type = MetertapType::PERFECT;
    else if (Within(minGreenRot, a, maxGreenRot))
        type = MetertapType::GREEN;
    else if (Within(minYellowRot, a, maxYellowRot))
        type = MetertapType::YELLOW;
    engine::Debug::Log("Final Meter Type _ is :- ", Named(type));
    return type;
}

// Each band holds its lower end in x and its upper end in y. They are tested from the best word
// down, so a shared edge earns the better word, and an angle in no band earns None.
TextType GameManager::GetCurrTextType(float finalRot_) const {
    const float a = std::fabs(finalRot_);
    if (Within(darkGreenRot.x, a, darkGreenRot.y)) return TextType::WhatAShot;
    if (Within(midGreenRot.x, a, midGreenRot.y)) return TextType::Nice;
    if (Within(lightGreenRot.x, a, lightGreenRot.y)) return TextType::Good;
    if (Within(yellowRot.x, a, yellowRot.y)) return TextType::AlmostThere;
    return TextType::None;
}
