#pragma once
// The label at the ball's resting place: the shot's distance, with a record look when the shot beat
// the best distance. It goes when the result popup opens.
#include <cstdint>

#include "engine/scene/Component.h"
#include "game/round/GameManager.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

class DistanceMarker : public engine::Component {
  public:
    engine::Ref<engine::Text> _textDistance;
    engine::Ref<engine::Animator> _animator;

    // "153m"; fires "distanceMarkerHighScore" after a record shot, else "distanceMarker".
    void ShowDistanceMarkerInfo(int32_t meter_);

    void OnEnable() override;
    void OnDisable() override;
    // Off when the result popup opens over it, which tells the distance itself.
    void OnGamePlayEvent(GameManager::GamePlayState GamePlayState_);
};
