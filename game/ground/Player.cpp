/*
 * Each frame takes yaw and speed from two optional sliders and moves the transform; a ground
 * rebuild restores the pose recorded in Start.
 */
#include "game/ground/Player.h"

#include "engine/time/Time.h"
#include "engine/ui/Slider.h"
#include "game/ground/ChunkManager.h"

using engine::Vector3;

void Player::OnEnable() {
    ChunkManager::OnGridInit.Add(this, &Player::OnGridInit);
}

void Player::OnDisable() {
    ChunkManager::OnGridInit.Remove(this, &Player::OnGridInit);
}

void Player::Start() {
    orgPos = transform()->position();
    orgRot = transform()->rotation();
}

void Player::Update() {
    const Vector3 euler = transform()->eulerAngles();
    // Yaw is set before the move, so the step below follows the new heading.
    transform()->SetEulerAngles(Vector3(euler.x, rotation ? rotation->value() : euler.y, euler.z));
    const float metresPerSecond = speed ? speed->value() : 0.0f;
    transform()->SetPosition(transform()->position() +
                             transform()->forward() * (metresPerSecond * engine::Time::deltaTime()));
}

void Player::OnGridInit() {
    // With the sliders left as they were, the next Update would turn and drive it off again.
    if (speed) speed->SetValue(0.0f);
    if (rotation) rotation->SetValue(0.0f);
    transform()->SetPositionAndRotation(orgPos, orgRot);
}
