/*
 * Offers each new press to whatever the round's current state is waiting on: the game's own timer,
 * the result popup or the level-up screen. That target decides whether there is anything to skip
 * and answers true if so; presses in other states do nothing.
 */
#include "game/round/WaitSkipper.h"

#include "engine/input/Input.h"
#include "game/round/GameManager.h"
#include "game/ui/UiLvelUpgrade.h"
#include "game/ui/UiResultPopup.h"

void WaitSkipper::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    GameManager* gm = GameManager::SharedInstance();
    if (!gm) return;
    bool skipped = false;
    switch (gm->_CurrentGamePlayState) {
        case GameManager::GamePlayState::BALLHIT:
        case GameManager::GamePlayState::BALLDISTANCEUI:
            // A tap on a button is the button's.
            skipped = !gm->IsPointerOverGameObject() && gm->SkipWait();
            break;
        case GameManager::GamePlayState::RESULTUI:
            skipped = gm->_UiResultPopup && gm->_UiResultPopup->SkipOpening();
            break;
        case GameManager::GamePlayState::LEVEL_UPGRADE:
            skipped = gm->_UiLvelUpgrade && gm->_UiLvelUpgrade->SkipCeremony();
            break;
        default:
            break;
    }
    // A press the target turned down isn't counted.
    if (skipped) ++mSkips;
}
