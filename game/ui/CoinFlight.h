#pragma once
// The collected coins' way into the counter: they burst out from the popup, then fly one after
// another along a curve into the coin counter and vanish there, each arrival giving the counter a
// little kick. Positions are in the burst canvas's units from its centre.
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

class CoinFlight : public engine::Component {
  public:
    struct Coin {
        engine::Ref<engine::RectTransform> rect;
        engine::Vector2 burst;  // where the burst throws it
    };
    // Settings the scene fills.
    std::vector<Coin> coins;
    float burstSeconds = 0.35f;
    float flySeconds = 0.6f;
    float stagger = 0.04f;      // between one coin's flight and the next
    float arcHeight = 260.0f;   // how far the curve bows out sideways
    float counterKick = 0.15f;  // the counter's growth at each arrival

    // Where the coins go: the counter's centre in this canvas, found at the first frame.
    engine::Vector2 target() const { return mTarget; }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void FindTarget();

    engine::Ref<engine::RectTransform> mCounter;
    engine::Vector2 mTarget{0.0f, 700.0f};  // top centre when there is no counter
    float mClock = 0.0f;
    int mArrived = 0;
};
