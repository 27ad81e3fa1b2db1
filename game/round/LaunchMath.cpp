// The small vector, angle and launch functions that go with the shot force.
#include <cmath>

#include "engine/core/Mathf.h"
#include "game/round/GameManager.h"

// Needs negative gravity, a height_ of zero or more and a target no higher than height_ above the
// ball; otherwise a root goes negative and yields NaN. With gravity -10, height 5 and a level
// target 20 away, rise and fall take 1 second each, giving 10 up and 10 along.
LaunchData GameManager::CalculateLaunchData(const engine::Vector3& ballPos_,
                                            const engine::Vector3& targetPos_, float gravity_,
                                            float height_) {
    const float g = gravity_;
    const float h = height_;
    const engine::Vector3 dXZ(targetPos_.x - ballPos_.x, 0.0f, targetPos_.z - ballPos_.z);
    const float tUp = std::sqrt(-2.0f * h / g);
    const float tDown = std::sqrt(2.0f * (targetPos_.y - ballPos_.y - h) / g);
    const float T = tUp + tDown;
    const engine::Vector3 vUp(0.0f, std::sqrt(-2.0f * g * h), 0.0f);
    LaunchData data;
    data.initialVelocity = dXZ / T + vUp * -engine::Mathf::Sign(g);
    data.timeToTarget = T;
    return data;
}

engine::Vector2 GameManager::GetVectorFromAngel(float angel_) {
    const float a = angel_ * 0.017453292f;
    return {std::cos(a), std::sin(a)};
}

float GameManager::GetAngelFromVector(const engine::Vector2& dir_) {
    float angle = std::atan2(dir_.y, dir_.x) * 57.29578f;
    // atan2 gives -180 to 180; (0, -1) yields -90 and becomes 270.
    if (angle < 0.0f) angle += 360.0f;
    return angle;
}

engine::Vector3 GameManager::GetXyZeroVector(const engine::Vector3& pos_) {
    return {0.0f, 0.0f, pos_.z};
}

engine::Vector3 GameManager::GetYZeroVector(const engine::Vector3& vec_) {
    // Y becomes a fixed -13.5, whatever the input held.
    return {vec_.x, -13.5f, vec_.z};
}
