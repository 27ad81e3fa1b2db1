#pragma once
// One list of the item selection panel (bats, balls or avatars; the settings panel uses it without
// items): builds its grid of cells from the level table on its first frame, writes the unlock hint,
// and scrolls the grid to the equipped item each time the list is shown.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "game/data/SlotType.h"
#include "game/round/GameManager.h"

namespace engine {
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

class BatSelectionHUD : public engine::Component {
  public:
    // Settings.
    engine::Ref<engine::Text> headingLong;           // may be absent
    engine::Template batItemPrefab;                  // one cell, carrying a BatItem
    engine::Ref<engine::RectTransform> parentPanel;  // the grid; the scroll view's content
    SlotType _SlotType = SlotType::NONE;
    int32_t _noOfCol = 4;
    engine::Ref<engine::ScrollRect> _scrollRect;

    // Makes one cell per level.
    void InitMe();
    // Starts the scroll to the equipped item; the button bar calls it each time it shows the list.
    void OnActivate();
    void OnGamePlayEvent(GameManager::GamePlayState GamePlayState_);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    engine::Sequence AdjustMyScroll();
    void WriteHeading();
};
