/*
 * Spins the ball about the x axis according to the last game state received. The event handler
 * stores the state and squares the ball up for some of them; FixedUpdate then turns it at a set
 * rate on the way in, or by its speed after the hit.
 */
#include "game/ball/BallRotater.h"

#include "engine/core/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

using engine::Vector3;
using State = GameManager::GamePlayState;

void BallRotater::Awake() {
    _rb = GetComponent<engine::Rigidbody>();
}

void BallRotater::OnEnable() {
    GameManager::OnGamePlayStateSetEvent.Add(this, &BallRotater::CbGameManager_OnGamePlayStateSetEvent);
}

void BallRotater::OnDisable() {
    GameManager::OnGamePlayStateSetEvent.Remove(this, &BallRotater::CbGameManager_OnGamePlayStateSetEvent);
}

void BallRotater::CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState GamePlayState_) {
    _currGamePlayState = GamePlayState_;
    if (GamePlayState_ == State::METERTAP || GamePlayState_ == State::BALLHIT ||
        GamePlayState_ == State::BALLDISTANCEUI)
        transform()->SetRotation(engine::Quaternion::identity());
}

void BallRotater::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    if (_currGamePlayState == State::BallCOME) {
        transform()->Rotate(Vector3(-_ballComeRotaionSpeed * dt, 0.0f, 0.0f), engine::Space::Self);
    } else if (_currGamePlayState == State::BALLHIT && _rb) {
        // Speed scales the spin between the two limits: with limits 2 and 10, a speed of 6 gives
        // half the full rate. The sign of z velocity sets the direction.
        const Vector3 v = _rb->velocity();
        const float k = engine::Mathf::InverseLerp(_minMagForRot, _maxMagForRot, v.magnitude());
        transform()->Rotate(Vector3(engine::Mathf::Sign(v.z) * k * _ballHitRotaionSpeed * dt, 0.0f, 0.0f),
                            engine::Space::World);
    }
}
