#pragma once
// Watches the flying ball pass the player's best distance and the level's target, once each per
// shot: logs it, plays its cheer, swells the crowd and raises an event for the screen to show.
// The best is the one from before the shot (it is only raised when the ball has stopped); a player
// with no best yet has nothing to pass, and at the top level there is no target.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/round/GameManager.h"

class FlightMilestones : public engine::Component {
  public:
    // The distance passed, in whole metres.
    static inline engine::Event<int32_t> OnBestDistancePassed;
    static inline engine::Event<int32_t> OnLevelTargetPassed;

    int32_t best() const { return mBest; }
    int32_t target() const { return mTarget; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnGamePlayEvent(GameManager::GamePlayState state);
    void OnDistance(int32_t metres);

    int32_t mBest = 0;
    int32_t mTarget = 0;  // 0: none to pass
    bool mFlying = false;
    bool mBestPassed = false;
    bool mTargetPassed = false;
};
