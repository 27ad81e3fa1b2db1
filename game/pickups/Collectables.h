#pragma once
// A coin or diamond pickup: sticks to what touches it, and pays into the wallet when the ball
// collects it.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/sequence/Sequence.h"
#include "game/pickups/CollectablesType.h"
#include "game/round/GameManager.h"

namespace engine {
class Animator;
class ParticleSystem;
class Renderer;
}  // namespace engine

class Collectables : public engine::Component {
  public:
    // Raised once per collected pickup with its type.
    static inline engine::Event<CollectablesType> OnCollectable_Collect;

    // Set by the template.
    CollectablesType _MyType = CollectablesType::DIAMOND;
    engine::Ref<engine::ParticleSystem> _ParticleSystem;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState GamePlayState_);

  private:
    engine::Sequence Collect();

    engine::Ref<engine::Animator> _anim;
};
