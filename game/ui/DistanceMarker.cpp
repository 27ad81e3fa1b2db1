/*
 * Writes the distance into the label, picks the matching animation, and switches the object off on
 * RESULTUI. The subscription lasts only while the component is enabled, so a hidden marker hears
 * no further states until it is enabled again.
 */
#include "game/ui/DistanceMarker.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void DistanceMarker::OnEnable() {
    GameManager::OnGamePlayStateSetEvent.Add(this, &DistanceMarker::OnGamePlayEvent);
}

void DistanceMarker::OnDisable() {
    GameManager::OnGamePlayStateSetEvent.Remove(this, &DistanceMarker::OnGamePlayEvent);
}

void DistanceMarker::OnGamePlayEvent(GameManager::GamePlayState GamePlayState_) {
    if (GamePlayState_ == GameManager::GamePlayState::RESULTUI) gameObject()->SetActive(false);
}

void DistanceMarker::ShowDistanceMarkerInfo(int32_t meter_) {
    if (_textDistance) _textDistance->SetText(std::to_string(meter_) + "m");
    // The label is already written here, so it works without an animator.
    if (!_animator) return;
    _animator->SetTrigger(GameManager::SharedInstance()->_ShowMaxDistance ? "distanceMarkerHighScore"
                                                                          : "distanceMarker");
}
