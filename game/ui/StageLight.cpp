/*
 * Saves the sun's rotation on enable and restores it on disable; turned_ keeps a repeated enable
 * from saving the stage rotation as the original.
 */
#include "game/ui/StageLight.h"

#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"

void StageLight::OnEnable() {
    if (!_sun || turned_) return;
    saved_ = _sun->transform()->rotation();
    _sun->transform()->SetRotation(_stageRotation);
    turned_ = true;
}

void StageLight::OnDisable() {
    if (!_sun || !turned_) return;
    _sun->transform()->SetRotation(saved_);
    turned_ = false;
}
