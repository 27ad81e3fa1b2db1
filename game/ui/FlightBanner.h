#pragma once
// A banner over the flight when the ball passes the best distance or the level's target: it pops
// in, holds a moment and goes. The target's, the bigger news, replaces the best's.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/round/GameManager.h"

class FlightBanner : public engine::Component {
  public:
    // Settings the scene fills.
    engine::Ref<engine::GameObject> _Banner;  // shown and scaled
    engine::Ref<engine::Text> _Text;
    std::string bestText = "NEW BEST!";
    std::string targetText = "LEVEL TARGET!";  // followed by the target's metres
    float showSeconds = 1.4f;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Show(const std::string& text, int32_t metres);  // metres < 0: none shown
    void OnBest(int32_t metres);
    void OnTarget(int32_t metres);
    void OnGamePlayEvent(GameManager::GamePlayState state);
    engine::Sequence Hold();

    engine::SequenceHandle mHold;
};
