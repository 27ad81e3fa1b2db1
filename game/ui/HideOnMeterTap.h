#pragma once
// Switches its object off when the round's popups open (the result first) and when the next
// round's meter starts: for end-of-round markers placed on the screen where the last shot ended,
// which must not run through a popup and mean nothing once the camera is back at the crease.
#include "engine/scene/Component.h"
#include "game/round/GameManager.h"

class HideOnMeterTap : public engine::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
    void CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState GamePlayState_);
};
