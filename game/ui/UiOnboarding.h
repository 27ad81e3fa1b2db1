#pragma once
// The one-time reward: avatar 1 for free. The claim buys and equips it, presents it on the podium
// for five seconds and starts the next round.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Image;
}

class GameDataManager;

class UiOnboarding : public engine::Component {
  public:
    engine::Ref<engine::Image> nextAvatarIcon;
    engine::Ref<engine::GameObject> _mainUIPanel;
    // The dim behind the panel; it goes with the panel, so the avatar shows undimmed.
    engine::Ref<engine::GameObject> _dim;
    engine::Ref<engine::GameObject> levelPodium;

    // Bound to the claim button.
    void OnClaimClick();

    void Awake() override;
    void OnEnable() override;

  private:
    engine::Sequence PlayOnBoardingAnimation();

    engine::Ref<GameDataManager> _gameDataManager;
};
