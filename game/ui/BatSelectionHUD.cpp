/*
 * Fills a scroll list with one cell per level and scrolls it to the item in use. Start writes the
 * heading and, except for the SETTING kind, creates the cells through InitMe, each of which then
 * keeps itself up to date as a BatItem. OnActivate starts a coroutine that works out the row of
 * the selected item and moves the panel over two frame ends. The heading is written again on
 * OnEnable and when the game enters LEVEL_UPGRADE.
 */
#include "game/ui/BatSelectionHUD.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataManager.h"
#include "game/round/LevelunlockContainer.h"
#include "game/ui/BatItem.h"

namespace {

bool Contains(const std::vector<SlotType>& list, SlotType slot) {
    return std::find(list.begin(), list.end(), slot) != list.end();
}

}  // namespace

void BatSelectionHUD::OnEnable() {
    GameManager::OnGamePlayStateSetEvent.Add(this, &BatSelectionHUD::OnGamePlayEvent);
    // A list that was hidden missed the level-up's heading; it catches up when it shows again.
    WriteHeading();
}

// The event is static, so a hidden list has to leave it; OnEnable joins again.
void BatSelectionHUD::OnDisable() {
    GameManager::OnGamePlayStateSetEvent.Remove(this, &BatSelectionHUD::OnGamePlayEvent);
}

void BatSelectionHUD::Start() {
    WriteHeading();
    if (_SlotType != SlotType::SETTING) InitMe();
}

void BatSelectionHUD::WriteHeading() {
    GameManager* gm = GameManager::SharedInstance();
    // The heading is optional, and a list without one skips the work.
    if (!headingLong || !gm || !gm->_GameDataManager) return;
    // There is no level past the top one to name.
    if (gm->_GameDataManager->gameDataScriptable && gm->_GameDataManager->IsMaxLevelAchived()) {
        headingLong->SetText("Everything is unlocked");
        return;
    }
    // The current level counts from 0, so the number on screen is one higher and the next level
    // two higher: at 1 the player sees level 2 and the text names level 3.
    headingLong->SetText("Reach level " + std::to_string(gm->GetCurrentLevel() + 2) +
                         " to unlock next batch");
}

void BatSelectionHUD::OnGamePlayEvent(GameManager::GamePlayState GamePlayState_) {
    if (GamePlayState_ == GameManager::GamePlayState::LEVEL_UPGRADE) WriteHeading();
}

// Adds cells without removing old ones, so a second call would double the list.
void BatSelectionHUD::InitMe() {
    GameManager* gm = GameManager::SharedInstance();
    if (!gm || !batItemPrefab || !parentPanel) return;
    const auto& levels = gm->_LevelunlockContainerList;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelunlockContainer& level = levels[i];
        engine::GameObject* cell = world().Instantiate(batItemPrefab, parentPanel);
        cell->name = "Item" + std::to_string(i);  // a stable path for scripts
        cell->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        BatItem* item = cell->GetComponent<BatItem>();
        if (!item) continue;
        // The position in the level list becomes the cell's _levelIndex, which is compared with
        // saved selections and levels, so reordering that list changes what saved indexes mean.
        const auto index = static_cast<int32_t>(i);
        switch (_SlotType) {
            case SlotType::PLAYER:
                // Only avatars carry a price; balls and bats pass 0 because they open by level.
                item->SetBatItem(index, level.uiCharacterImageIcon, level.whiteCharacterImageIcon, _SlotType,
                                 level._PlayerAvatarPurchaseAmount);
                break;
            case SlotType::BALL:
                item->SetBatItem(index, level.uiBallImageIcon, level.whiteBallImageIcon, _SlotType, 0);
                break;
            case SlotType::BAT:
                item->SetBatItem(index, level.uiImageIcon, level.whiteImageIcon, _SlotType, 0);
                break;
            case SlotType::NONE:
            case SlotType::SETTING:
                item->SetBatItem(index, {}, {}, _SlotType, 0);
                break;
        }
    }
}

void BatSelectionHUD::OnActivate() {
    StartCoroutine(AdjustMyScroll());
}

engine::Sequence BatSelectionHUD::AdjustMyScroll() {
    // Brings the layout up to date before the panel is measured and moved.
    engine::Canvas::ForceUpdateCanvases();
    if (_scrollRect) {
        _scrollRect->SetNormalizedPosition({0.0f, 0.0f});
        // The scroll view is switched off while the panel is placed by hand, so it cannot move the
        // content in between.
        _scrollRect->SetEnabled(false);
    }
    GameManager* gm = GameManager::SharedInstance();
    int32_t index = 0;
    if (gm && gm->_GameDataManager) {
        const UserModel& model = gm->_GameDataManager->userModel;
        const bool randomOn = Contains(model.randomSlectedProps, _SlotType);
        switch (_SlotType) {
            case SlotType::PLAYER:
                index = randomOn ? 0 : model.currSelectedAvatar;
                break;
            case SlotType::BALL:
                index = randomOn ? 0 : model.currSelectedBallWeapon;
                break;
            case SlotType::BAT:
                // On a level-up the list goes to the bat at mainLevel - 1 and not to the equipped
                // one, so its unlock can be seen.
                if (gm->_CurrentGamePlayState == GameManager::GamePlayState::LEVEL_UPGRADE)
                    index = model.mainLevel - 1;
                else
                    index = randomOn ? 0 : model.currSelectedWeapon;
                break;
            case SlotType::NONE:
            case SlotType::SETTING:
                break;
        }
    }
    if (!parentPanel) co_return;

    const engine::GridLayoutGroup* grid = parentPanel->gameObject()->GetComponent<engine::GridLayoutGroup>();
    const float rowHeight = grid ? grid->cellSize().y + grid->spacing().y : 0.0f;
    // At least one column, so the divisions below never divide by 0.
    const int32_t columns = std::max<int32_t>(1, _noOfCol);
    int32_t row = index / columns;
    // The last row the view can start at, with one child (the random cell) not counted.
    const int32_t lastRow = (parentPanel->childCount() - 1) / columns - 1;
    // With 13 children and 3 columns the last row is 12 / 3 - 1 = 3. Index 4 gives row 1 and
    // stays, while index 14 gives row 4 and is held at 3.
    if (row < 0)
        row = 0;
    else if (row > lastRow)
        row = lastRow;

    co_await engine::WaitForEndOfFrame();
    // Tested again because the panel may have been destroyed during the wait.
    if (!parentPanel) co_return;
    // A cell height of 200 with spacing 20 makes 220 per row, so row 3 gives y 660.
    const float y = rowHeight * static_cast<float>(row);
    parentPanel->SetAnchoredPosition({parentPanel->anchoredPosition().x, y});
    // Another frame passes before scrolling is switched on again, so the new position is in place
    // when the view takes over.
    co_await engine::WaitForEndOfFrame();
    if (_scrollRect) _scrollRect->SetEnabled(true);
    const engine::Vector2 normalized = _scrollRect ? _scrollRect->normalizedPosition() : engine::Vector2();
    char line[160];
    std::snprintf(line, sizeof line, "Scroll %s list to y %g, normalized (%g, %g)",
                  EnumName(_SlotType).c_str(), y, normalized.x, normalized.y);
    engine::Debug::Log(line);
}
