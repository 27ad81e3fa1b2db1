#pragma once
// Lets a tap cut short the round's waits whose outcome is already on screen: the still ball, the
// shown distance, the result popup's bounce-in and, after its first moments, the level-up. One tap
// skips one wait. Without a tap nothing here acts, so the round keeps its timers.
#include "engine/scene/Component.h"

class WaitSkipper : public engine::Component {
  public:
    // Taps skipped so far (read by tools and tests).
    int skips() const { return mSkips; }

    void Update() override;

  private:
    int mSkips = 0;
};
