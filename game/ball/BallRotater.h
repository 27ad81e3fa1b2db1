#pragma once
// Spins the ball's visual: slowly about its own X axis while bowled, and in flight by its speed,
// forwards or backwards with the direction of travel.
#include "engine/scene/World.h"
#include "game/round/GameManager.h"

namespace engine {
class Rigidbody;
}

class BallRotater : public engine::Component {
  public:
    engine::Ref<engine::Rigidbody> _rb;
    GameManager::GamePlayState _currGamePlayState = GameManager::GamePlayState::START;
    // Degrees per second.
    float _ballComeRotaionSpeed = 10.0f;
    float _ballHitRotaionSpeed = 90.0f;
    // Flight speeds (m/s) at which the spin is zero and full.
    float _minMagForRot = 0.0f;
    float _maxMagForRot = 200.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState GamePlayState_);
};
