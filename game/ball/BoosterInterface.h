#pragma once
// What a booster offers the ball that flies through its trigger: the ball's body, to kick.
namespace engine {
class Rigidbody;
}

class BoosterInterface {
  public:
    virtual ~BoosterInterface() = default;
    virtual void OnTriggerEnterBall(engine::Rigidbody& rb) = 0;
};
