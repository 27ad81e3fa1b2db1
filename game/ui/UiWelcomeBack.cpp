/*
 * Listens for game states while enabled and, at METERTAP, tells the player about the stored
 * offline pay. Show takes that pay out of GameDataManager, so later METERTAP states find nothing
 * and the popup stays closed.
 */
#include "game/ui/UiWelcomeBack.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/data/GameDataManager.h"
#include "game/data/OfflineEarnings.h"

void UiWelcomeBack::OnEnable() {
    GameManager::OnGamePlayStateSetEvent.Add(this, &UiWelcomeBack::CbGameManager_OnGamePlayStateSetEvent);
}

void UiWelcomeBack::OnDisable() {
    GameManager::OnGamePlayStateSetEvent.Remove(this, &UiWelcomeBack::CbGameManager_OnGamePlayStateSetEvent);
}

void UiWelcomeBack::CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState state) {
    if (state == GameManager::GamePlayState::METERTAP) Show();
}

bool UiWelcomeBack::Show() {
    GameManager* gm = GameManager::SharedInstance();
    GameDataManager* data = gm ? gm->_GameDataManager.get() : nullptr;
    if (!data || !data->welcomeBack || !popup) return false;
    // Copied before the reset, which clears the stored value that the texts below still need.
    const OfflinePay pay = *data->welcomeBack;
    data->welcomeBack.reset();
    std::string away = "You were away " + AwayText(pay.sinceSeconds);
    // Away for 36000 s but paid for 28800 s adds the second line; when both are equal the first
    // line says it all.
    if (pay.awaySeconds < pay.sinceSeconds)
        away += "\n(paid for the first " + AwayText(pay.awaySeconds) + ")";
    if (awayText) awayText->SetText(away);
    if (coinsText) coinsText->SetText("+" + std::to_string(pay.coins) + " coins");
    popup->SetActive(true);
    return true;
}

void UiWelcomeBack::OnOkClick() {
    if (popup) popup->SetActive(false);
}
