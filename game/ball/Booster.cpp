/*
 * Ties a booster's life to the round's state events while it is enabled, and turns its pitch into
 * a kick direction.
 */
#include "game/ball/Booster.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/scene/World.h"

void Booster::OnEnable() {
    GameManager::OnGamePlayStateSetEvent.Add(this, &Booster::CbGameManager_OnGamePlayStateSetEvent);
}

void Booster::OnDisable() {
    GameManager::OnGamePlayStateSetEvent.Remove(this, &Booster::CbGameManager_OnGamePlayStateSetEvent);
}

void Booster::CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState GamePlayState_) {
    if (GamePlayState_ == GameManager::GamePlayState::METERTAP) world().Destroy(gameObject());
}

// A unit vector with no sideways part: a forceangle of -30 gives about (0, 0.5, 0.87), up and
// forward.
engine::Vector3 Booster::KickDirection() const {
    const float a = forceangle * engine::Mathf::Deg2Rad;
    return {0.0f, -std::sin(a), std::cos(a)};
}
