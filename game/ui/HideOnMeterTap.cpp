/*
 * Listens for round states while enabled and switches its own object off on two of them. That also
 * ends the subscription, which is renewed when the object is shown again.
 */
#include "game/ui/HideOnMeterTap.h"

#include "engine/scene/GameObject.h"

void HideOnMeterTap::OnEnable() {
    GameManager::OnGamePlayStateSetEvent.Add(this, &HideOnMeterTap::CbGameManager_OnGamePlayStateSetEvent);
}

void HideOnMeterTap::OnDisable() {
    GameManager::OnGamePlayStateSetEvent.Remove(this, &HideOnMeterTap::CbGameManager_OnGamePlayStateSetEvent);
}

void HideOnMeterTap::CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState GamePlayState_) {
    using S = GameManager::GamePlayState;
    if (GamePlayState_ == S::RESULTUI || GamePlayState_ == S::METERTAP) gameObject()->SetActive(false);
}
