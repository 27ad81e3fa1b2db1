/*
 * Draws one cell of the bat, ball or avatar list, or a list's random choice, and equips or buys
 * its item on a click. SetBatItem stores what the cell stands for, and UpdateWeaponState paints it
 * from the user model whenever the cell is shown or an item event arrives. OnClickBat hands the
 * choice to PlayerScript, or to GameDataManager for a random one. In a level-up the bat cell
 * matching levelUnlockToShow plays its animation, and UnLockWeapon then clears that mark and
 * equips the bat.
 */
#include "game/ui/BatItem.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioHandler.h"
#include "game/data/GameDataManager.h"
#include "game/round/GameManager.h"
#include "game/round/PlayerScript.h"
#include "game/ui/UiLvelUpgrade.h"

namespace {

bool Contains(const std::vector<SlotType>& list, SlotType slot) {
    return std::find(list.begin(), list.end(), slot) != list.end();
}

}  // namespace

BatItem::BatItem() {
    // Makes the method callable by name, so this string has to match the one the caller uses,
    // whatever the C++ method is called.
    RegisterMethod("UnLockWeapon", [this] { UnLockWeapon(); });
}

void BatItem::Awake() {
    // Stays null on a cell without a Button, which is why each use tests it first.
    _button = GetComponent<engine::Button>();
}

void BatItem::OnEnable() {
    PlayerScript::ChangePlayerProps.Add(this, &BatItem::UpdateWeaponState);
    PlayerScript::OnRandomSelected.Add(this, &BatItem::UpdateRandomWeaponState);
    UiLvelUpgrade::PlayLevelUpAnimation.Add(this, &BatItem::CbPlayLevelUpAnimation);
    // A list that was hidden missed the item events meanwhile (a level-up unlocks the next ball
    // while the bat list is shown), so a cell catches up when it shows again.
    if (_SlotType != SlotType::NONE) UpdateWeaponState(_levelIndex, _SlotType);
}

// Mirrors OnEnable. The events are static and outlive the cell, so each Add there needs its Remove
// here.
void BatItem::OnDisable() {
    PlayerScript::ChangePlayerProps.Remove(this, &BatItem::UpdateWeaponState);
    PlayerScript::OnRandomSelected.Remove(this, &BatItem::UpdateRandomWeaponState);
    UiLvelUpgrade::PlayLevelUpAnimation.Remove(this, &BatItem::CbPlayLevelUpAnimation);
}

void BatItem::Start() {
    // OnEnable skips a cell whose slot is still NONE; one filled by SetBatItem after that gets its
    // first painting here.
    if (_SlotType != SlotType::NONE) UpdateWeaponState(_levelIndex, _SlotType);
}

// Only stores the values. The cell looks the same until Start, OnEnable or an item event repaints
// it.
void BatItem::SetBatItem(int32_t levelNo, const engine::Sprite& coloredSPrite,
                         const engine::Sprite& whitSprite_, SlotType slotType_, int32_t purchaseamt_) {
    _levelIndex = levelNo;
    _coloredSprite = coloredSPrite;
    _whiteSprite = whitSprite_;
    _SlotType = slotType_;
    _purchaseAmt = purchaseamt_;
}

void BatItem::UpdateRandomWeaponState(SlotType slotType_) {
    // The 0 is a filler, as UpdateWeaponState ignores the index it is given.
    UpdateWeaponState(0, slotType_);
}

// The event's index goes unused: each cell compares its own _levelIndex with the user model, so
// the model must hold the new choice before the event is raised.
void BatItem::UpdateWeaponState(int32_t, SlotType slotType_) {
    GameManager* gm = GameManager::SharedInstance();
    if (!gm || !gm->_GameDataManager || !gm->_GameDataManager->gameDataScriptable) return;
    const UserModel& model = gm->_GameDataManager->userModel;
    const GameDataScriptable& design = *gm->_GameDataManager->gameDataScriptable;
    const bool randomOn = Contains(model.randomSlectedProps, _SlotType);

    // Handled before the slot filter below, so a random cell repaints on an event for any slot;
    // its tint still depends on its own slot alone.
    if (_isRandom) {
        const engine::Color tint = randomOn ? design.blueColor : design.orangeSelctionColor;
        if (iconImage) iconImage->SetColor(tint);
        if (levelIndexText) levelIndexText->SetColor(tint);
        return;
    }
    if (slotType_ != _SlotType) return;

    auto showEquipped = [&](bool equipped) {
        if (!levelIndexText) return;
        if (equipped) {
            levelIndexText->SetText("Equipped");
            levelIndexText->SetColor(design.equippedtexteColor);
        } else {
            // Cleared explicitly, because the label may still read "Level 4" or "Equipped" from an
            // earlier painting.
            levelIndexText->SetText("");
        }
    };
    auto showIcon = [&](const engine::Sprite& sprite, const engine::Color& tint) {
        if (!iconImage) return;
        iconImage->SetSprite(sprite);
        iconImage->SetColor(tint);
    };

    switch (_SlotType) {
        case SlotType::BAT:
        case SlotType::BALL: {
            // The bat a level-up is about to unlock still looks locked until its unlock plays.
            const bool unlockToShow =
                _SlotType == SlotType::BAT && _levelIndex == gm->_GameDataManager->levelUnlockToShow;
            // Levels count from 0 here and from 1 on screen: at current level 2, the cell with
            // index 3 is locked and reads "Level 4".
            if (_levelIndex > gm->GetCurrentLevel() || unlockToShow) {
                if (_button) _button->SetInteractable(false);
                showIcon(_whiteSprite, design.orangeSelctionColor);
                if (levelIndexText) {
                    levelIndexText->SetText("Level " + std::to_string(_levelIndex + 1));
                    levelIndexText->SetColor(design.redColor);
                }
                return;
            }
            const int32_t equippedIndex =
                _SlotType == SlotType::BAT ? model.currSelectedWeapon : model.currSelectedBallWeapon;
            // Switched back on because an earlier painting may have locked this same cell.
            if (_button) _button->SetInteractable(true);
            showIcon(_coloredSprite, engine::Color::white());
            // While the slot is on random, no item in it is marked as equipped, even the one the
            // model still names.
            showEquipped(!randomOn && equippedIndex == _levelIndex);
            return;
        }
        case SlotType::PLAYER: {
            const bool bought = std::find(model.purchaseAvatarId.begin(), model.purchaseAvatarId.end(),
                                          _levelIndex) != model.purchaseAvatarId.end();
            // Both branches set both panels, so a cell changes from its price to its normal look
            // when repainted after a purchase.
            if (bought) {
                if (_button) _button->SetInteractable(true);
                showIcon(_coloredSprite, engine::Color::white());
                showEquipped(!randomOn && model.currSelectedAvatar == _levelIndex);
                if (_normalPanel) _normalPanel->SetActive(true);
                if (_DiamondPAnel) _DiamondPAnel->SetActive(false);
                return;
            }
            // An exact balance is enough: 50 diamonds buy an avatar priced at 50.
            const bool affordable = model.currDiamond >= _purchaseAmt;
            if (_button) _button->SetInteractable(affordable);
            // For sale: the avatar as it would look, a little dimmed, beside its price.
            showIcon(_coloredSprite, engine::Color(0.8f, 0.8f, 0.8f, 1.0f));
            if (_normalPanel) _normalPanel->SetActive(false);
            if (_DiamondPAnel) _DiamondPAnel->SetActive(true);
            if (diamondText) {
                diamondText->SetText(std::to_string(_purchaseAmt));
                diamondText->SetColor(affordable ? design.greencolor : design.redColor);
            }
            return;
        }
        case SlotType::NONE:
        case SlotType::SETTING:
            return;
    }
}

void BatItem::OnClickBat() {
    GameManager* gm = GameManager::SharedInstance();
    if (!gm || !gm->_GameDataManager) return;
    GameDataManager& data = *gm->_GameDataManager;
    if (_isRandom) {
        data.OnRandomSlected(_SlotType);
        return;
    }
    // Picking a particular item ends the slot's random choice. This comes before equipping, since
    // a cell repainted while random is on wouldn't show "Equipped".
    data.OnRandomDESlected(_SlotType);
    PlayerScript* player = gm->_PlayerScript;
    switch (_SlotType) {
        case SlotType::PLAYER: {
            const auto& bought = data.userModel.purchaseAvatarId;
            // An avatar already bought is put on and the method returns, so it is never charged
            // for twice.
            if (std::find(bought.begin(), bought.end(), _levelIndex) != bought.end()) {
                if (player) player->InitCharacter(_levelIndex);
                return;
            }
            // The balance is tested again at the click, as it may have changed since the cell was
            // last painted.
            if (data.userModel.currDiamond < _purchaseAmt) return;
            // The purchase and the payment come before InitCharacter, so a repaint that follows it
            // finds the avatar among the bought ones and the reduced balance.
            data.PurchaseAvatar(_levelIndex);
            data.DeduductDiamondInModel(_purchaseAmt);
            if (AudioHandler* audio = AudioHandler::SharedInstance())
                audio->PlayCheerSound(SFXSoundNames::PURCHASE);
            if (player) player->InitCharacter(_levelIndex);
            DecideSateEvent.Raise();
            return;
        }
        case SlotType::BALL:
            if (player) player->InitBal(_levelIndex);
            return;
        case SlotType::BAT:
            if (player) player->InitWeapon(_levelIndex);
            return;
        case SlotType::NONE:
        case SlotType::SETTING:
            return;
    }
}

void BatItem::CbPlayLevelUpAnimation() {
    if (_SlotType != SlotType::BAT) return;
    GameManager* gm = GameManager::SharedInstance();
    // Every bat cell hears the event, but only the one whose level is being unlocked plays.
    if (!gm || !gm->_GameDataManager || _levelIndex != gm->_GameDataManager->levelUnlockToShow) return;
    if (auto* animator = GetComponent<engine::Animator>()) animator->Play("Unlock", 0, 0.0f);
}

void BatItem::UnLockWeapon() {
    GameManager* gm = GameManager::SharedInstance();
    if (!gm || !gm->_GameDataManager) return;
    GameDataManager& data = *gm->_GameDataManager;
    if (data.gameDataScriptable && data.gameDataScriptable->vfxParticleBatUnlock) {
        // The effect becomes a child of this cell, and one with a RectTransform is then placed at
        // its anchor.
        engine::GameObject* effect =
            world().Instantiate(data.gameDataScriptable->vfxParticleBatUnlock, transform());
        if (engine::RectTransform* rt = engine::GetRectTransform(effect))
            rt->SetAnchoredPosition({0.0f, 0.0f});
    }
    // The level itself was saved when the shot earned it.
    if (_levelIndex == data.levelUnlockToShow) data.levelUnlockToShow = -1;
    // Equips the new bat as a click would. The mark must be cleared by now, because
    // UpdateWeaponState paints the bat as locked for as long as levelUnlockToShow equals its
    // index.
    OnClickBat();
    if (AudioHandler* audio = AudioHandler::SharedInstance())
        audio->PlaySFxSound(SFXSoundNames::BAT_UNLOCK, false);
}
