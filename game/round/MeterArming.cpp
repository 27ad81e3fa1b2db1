/*
 * Tints the needle every frame from meterArmed; without a GameManager it shows armingColor.
 */
#include "game/round/MeterArming.h"

#include "game/round/GameManager.h"

void MeterArming::LateUpdate() {
    if (!_Needle) return;
    const GameManager* gm = GameManager::SharedInstance();
    _Needle->SetColor(gm && gm->meterArmed() ? armedColor : armingColor);
}
