/*
 * Runs the lower button bar as a small state machine: a tap opens the panel, switches its list or
 * closes it, depending on whether a button is selected and whether the same one was tapped.
 * Opening goes through OpenPanel, which walks the whole button list, so one pass shows the
 * matching list, hides the others and sets highlights, icon colours and heading. The selected flag
 * and the current button are cleared together on closing, by the second tap or by OnPanelClose.
 * The sound toggle stands apart: it writes the stored setting, then sets label, image and audio
 * from what it reads back.
 */
#include "game/ui/UiButtonSelection.h"

#include "engine/persist/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioHandler.h"
#include "game/data/GameDataManager.h"
#include "game/data/PlayerPrefKey.h"
#include "game/round/GameManager.h"
#include "game/ui/BatSelectionHUD.h"
#include "game/ui/HudScreen.h"

namespace {

engine::Image* IconOf(const engine::GameObject& button) {
    // The order of the children matters: only the first one is asked for an image. Without
    // children, or without an image on the first, the result is null and the callers skip the
    // colouring.
    const auto& children = button.transform()->children();
    return children.empty() ? nullptr : children.front()->gameObject()->GetComponent<engine::Image>();
}

std::string ReplaceAll(std::string text, char what, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // character is not replaced again. With '?' and "12", "? of ?" becomes "12 of 12".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, 1, with);
    return text;
}

}  // namespace

void UiButtonSelection::Awake() {
    DeselctAllButton();
    // The stored setting is applied at start as well, so the label and the audio agree with it
    // before the first tap.
    UpdateSoundSprite();
}

void UiButtonSelection::CbOnBatSelectionClicked(engine::GameObject* obj) {
    // The HUD gets the same call here and in the closing branch; a switch from one list to another
    // makes no such call.
    if (!mIsButtonSlected) {
        mIsButtonSlected = true;
        if (_HudScreen) _HudScreen->ClickOnOpenBatSelectionPanel();
    } else if (_CurrSelctedObejct.get() == obj) {
        // The state is cleared before the HUD is told, and the return keeps the lines below from
        // selecting the button again.
        mIsButtonSlected = false;
        _CurrSelctedObejct = nullptr;
        DeselctAllButton();
        if (_HudScreen) _HudScreen->ClickOnOpenBatSelectionPanel();
        return;
    }
    _CurrSelctedObejct = obj;
    OpenPanel(obj);
}

void UiButtonSelection::OpenPanel(engine::GameObject* button) {
    for (const UiButtonObjectContainer& entry : _UiButtonObjectContainerList) {
        BatSelectionHUD* list = entry._ParentObject;
        // A null button matches no entry, not even one whose own button is unset, so it hides
        // every list and clears every highlight. Each entry needs a list of its own: a later entry
        // sharing it would hide it again.
        if (button && entry._Button.get() == button) {
            if (list) {
                list->gameObject()->SetActive(true);
                list->OnActivate();
            }
            SelectButton(entry._Button);
            if (_textPanelHeading) _textPanelHeading->SetText(GteFinalHeadingText(entry));
        } else {
            if (list) list->gameObject()->SetActive(false);
            DeSelectButton(entry._Button);
        }
    }
}

void UiButtonSelection::OpenBatanel() {
    if (_HudScreen) _HudScreen->ShowPanel();
    for (const UiButtonObjectContainer& entry : _UiButtonObjectContainerList) {
        if (entry.slotType == SlotType::BAT) {
            OpenPanel(entry._Button);
            return;
        }
    }
}

void UiButtonSelection::OnPanelClose() {
    mIsButtonSlected = false;
    _CurrSelctedObejct = nullptr;
    DeselctAllButton();
}

void UiButtonSelection::DeselctAllButton() {
    for (const UiButtonObjectContainer& entry : _UiButtonObjectContainerList) DeSelectButton(entry._Button);
}

void UiButtonSelection::SelectButton(engine::GameObject* button) {
    if (!button) return;
    // Alpha alone shows or hides the highlight; the image component is not switched off.
    if (auto* highlight = button->GetComponent<engine::Image>()) highlight->SetAlpha(1.0f);
    if (engine::Image* icon = IconOf(*button)) icon->SetColor(_SelctedIconColor);
}

void UiButtonSelection::DeSelectButton(engine::GameObject* button) {
    if (!button) return;
    if (auto* highlight = button->GetComponent<engine::Image>()) highlight->SetAlpha(0.0f);
    if (engine::Image* icon = IconOf(*button)) icon->SetColor(_DeSelcteduIconColor);
}

std::string UiButtonSelection::GteFinalHeadingText(const UiButtonObjectContainer& entry) const {
    switch (entry.slotType) {
        case SlotType::BAT:
        case SlotType::BALL: {
            GameManager* gm = GameManager::SharedInstance();
            // Without the manager or its data the text goes out as it is, question marks included.
            if (!gm || !gm->_GameDataManager) return entry.text;
            if (gm->_GameDataManager->IsMaxLevelAchived()) return "Select Your Favourite";
            // The current level counts from 0, so 2 is added to name the next one counted from 1:
            // at level 0 every "?" becomes "2".
            return ReplaceAll(entry.text, '?', std::to_string(gm->GetCurrentLevel() + 2));
        }
        case SlotType::PLAYER:
        case SlotType::SETTING:
            return entry.text;
        case SlotType::NONE:
            break;
    }
    return "NA";
}

int UiButtonSelection::GetSoundPrefsKey() const {
    return engine::PlayerPrefs::GetInt(PlayerPrefKeyName(PlayerPrefKey::SOUND_ON),
                                       PlayerPrefKeyDefault(PlayerPrefKey::SOUND_ON));
}

void UiButtonSelection::CbOnSloundButtonCliked() {
    // Anything but 1 counts as off, so a stored 5 would become 1 on this tap. The write must come
    // before UpdateSoundSprite, which reads the setting back.
    engine::PlayerPrefs::SetInt(PlayerPrefKeyName(PlayerPrefKey::SOUND_ON), GetSoundPrefsKey() == 1 ? 0 : 1);
    UpdateSoundSprite();
}

void UiButtonSelection::UpdateSoundSprite() {
    AudioHandler* audio = AudioHandler::SharedInstance();
    if (GetSoundPrefsKey() == 1) {
        if (_SoundImage) _SoundImage->SetOverrideSprite({});
        if (_textSound) _textSound->SetText("SOUND ON");
        if (audio) audio->UnMuteSound();
    } else {
        if (_SoundImage) _SoundImage->SetOverrideSprite(_SoundOffSprite);
        if (_textSound) _textSound->SetText("SOUND OFF");
        if (audio) audio->MuteSound();
    }
}
