#pragma once
// The always-visible strip: the wallet (a counting coin number and the diamond count) and the
// round's distance bar with the next level's target, the ball's distance and a marker for the best
// distance that fades once the ball has covered 60 % of it.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/pickups/CollectablesType.h"
#include "game/round/GameManager.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

class NumberValueUpdate;

class ScoreHud : public engine::Component {
  public:
    // Settings.
    engine::Ref<NumberValueUpdate> scoreText;
    engine::Ref<engine::Text> targetDistanceText;      // "120m"
    engine::Ref<engine::Text> targetDistanceLongText;  // "Reach 120 meters to level up"
    engine::Ref<engine::Slider> slider;                // 0 .. target
    engine::Ref<engine::Text> currentDistance;         // "37m"
    engine::Ref<engine::Slider> maxDistanceSlider;     // the best distance; hidden without one
    engine::Ref<engine::Image> sliderDistanceBase;     // the part of the marker that fades
    engine::Ref<engine::Text> maxDistance;             // "96m"
    engine::Ref<engine::Text> textDiamond;

    // Resets the distance bar for a new round.
    void SetSliderValue();
    // Re-reads the wallet; the argument is not used.
    void OncurrencyUpdate(CollectablesType CollectablesType_);
    void OncurrencyUpdateGameManager();
    void BallDistanceUpdate(int32_t distance);
    void OnGamePlayEvent(GameManager::GamePlayState GamePlayState_);

    float currentMaxDistance() const { return _currentMaxDistance; }
    bool markerFaded() const { return _fadeMaxDistanceBaseImage; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    float _currentMaxDistance = 0.0f;
    bool _fadeMaxDistanceBaseImage = false;
};
