#include "game/ui/DistanceMarker.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "game/round/GameManager.h"

void DistanceMarker::ShowDistanceMarkerInfo(int32_t meter_) {
    if (_textDistance) _textDistance->SetText(std::to_string(meter_) + "m");
    if (!_animator) return;
    _animator->SetTrigger(GameManager::SharedInstance()->_ShowMaxDistance ? "distanceMarkerHighScore" : "distanceMarker");
}
