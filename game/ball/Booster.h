#pragma once
// Base of every booster on the ground: how hard and at which angle it kicks, and where it stands.
// Every booster removes itself when the next round's meter starts.
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "game/round/GameManager.h"

class Booster : public engine::Component {
  public:
    // Momentum given to the ball: its velocity changes by strength / mass.
    float strength = 0.0f;
    // Pitch of the kick about X in degrees; negative points it upwards.
    float forceangle = 0.0f;
    // Offset from the ground point at which the booster stands.
    engine::Vector3 placementoffset;

    void OnEnable() override;
    void OnDisable() override;
    void CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState GamePlayState_);

    // The direction of the kick: forward rotated by forceangle about X.
    engine::Vector3 KickDirection() const;
};
