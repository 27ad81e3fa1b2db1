#pragma once
// The "Welcome back" popup: when the first meter of a run starts and offline earnings were paid at
// the start, it says how long the player was away and how many coins that earned. Its button
// closes it. The coins are in the wallet (and saved) already; the popup only tells.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/round/GameManager.h"

namespace engine {
class Text;
}

class UiWelcomeBack : public engine::Component {
  public:
    // The popup under this always-active holder, and its two lines.
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Text> awayText;
    engine::Ref<engine::Text> coinsText;

    void OnEnable() override;
    void OnDisable() override;
    void CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState state);
    // Shows the popup when offline earnings wait to be told; true when it did.
    bool Show();
    // Bound to the popup's button.
    void OnOkClick();
};
