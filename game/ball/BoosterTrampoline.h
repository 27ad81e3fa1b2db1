#pragma once
// The trampoline: settles onto the ground under it, then kicks the ball on every entry.
#include "game/ball/Booster.h"
#include "game/ball/BoosterInterface.h"
#include "game/ball/BoosterType.h"

class BoosterTrampoline : public Booster, public BoosterInterface {
  public:
    BoosterType _boosterType = BoosterType::TRAMPOLINE;

    void Start() override;
    void OnTriggerEnterBall(engine::Rigidbody& rb) override;
};
