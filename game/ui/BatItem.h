#pragma once
// One cell of an item list: shows whether its bat, ball or avatar is locked by level, buyable with
// diamonds, owned or equipped; a tap equips it, buys it, or (on the random cell) chooses a random
// item of its kind for every round. On a level-up the new level's bat cell plays "Unlock", whose
// event calls UnLockWeapon: the bat, saved with the level when the shot earned it, shows unlocked
// and equipped.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"
#include "game/data/SlotType.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class BatItem : public engine::Component {
  public:
    // Raised after an avatar purchase.
    static inline engine::Event<> DecideSateEvent;

    // Settings.
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> levelIndexText;  // "Level 4", "Equipped" or empty
    SlotType _SlotType = SlotType::NONE;
    int32_t _levelIndex = 0;
    bool _isRandom = false;
    engine::Ref<engine::GameObject> _DiamondPAnel;  // the price of an avatar not yet bought
    engine::Ref<engine::GameObject> _normalPanel;
    engine::Ref<engine::Text> diamondText;
    int32_t _purchaseAmt = 0;
    engine::Sprite _coloredSprite;
    engine::Sprite _whiteSprite;

    BatItem();

    void SetBatItem(int32_t levelNo, const engine::Sprite& coloredSPrite, const engine::Sprite& whitSprite_,
                    SlotType slotType_, int32_t purchaseamt_);
    // Bound to the cell's button.
    void OnClickBat();
    // The first argument is not used.
    void UpdateWeaponState(int32_t index, SlotType slotType_);
    void UpdateRandomWeaponState(SlotType slotType_);
    // Called by the event of the "Unlock" animation.
    void UnLockWeapon();
    void CbPlayLevelUpAnimation();

    engine::Button* button() const { return _button; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    engine::Ref<engine::Button> _button;
};
