#include "content/hud/HudDump.h"

#include <sstream>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/EnumNames.h"
#include "game/ui/BatSelectionHUD.h"
#include "game/ui/HudScreen.h"
#include "game/ui/NumberValueUpdate.h"
#include "game/ui/ScoreHud.h"
#include "game/ui/UiButtonSelection.h"

namespace {

std::string Quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

std::string TextOf(const engine::Text* t) {
    return Quoted(t ? t->text() : "");
}
const char* Bool(bool b) {
    return b ? "true" : "false";
}

}  // namespace

std::string HudStateJson(engine::World& world) {
    const HudScreen* hud = world.FindObjectOfType<HudScreen>(true);
    const ScoreHud* score = world.FindObjectOfType<ScoreHud>(true);
    if (!hud || !score) return "null";
    std::ostringstream o;
    const auto* group = hud->GetComponent<engine::CanvasGroup>();
    o << "{\"alpha\": " << (group ? group->alpha() : 1.0f);
    o << ", \"selectionOpen\": " << Bool(hud->isBatselectionOpen);
    std::string shown;
    if (const UiButtonSelection* bar = hud->_UiButtonSelection) {
        for (const UiButtonObjectContainer& entry : bar->_UiButtonObjectContainerList)
            if (entry._ParentObject && entry._ParentObject->gameObject()->activeSelf())
                shown += (shown.empty() ? "" : ",") + EnumName(entry.slotType);
        o << ", \"listsActive\": " << Quoted(shown)
          << ", \"panelHeading\": " << TextOf(bar->_textPanelHeading)
          << ", \"soundText\": " << TextOf(bar->_textSound);
    }
    o << ", \"upgrade\": {\"interactable\": "
      << Bool(hud->_ButtonUpgrade && hud->_ButtonUpgrade->interactable())
      << ", \"level\": " << TextOf(hud->_Text_Parameter_LowerPanelLevel)
      << ", \"price\": " << TextOf(hud->_Text_Parameter_Currency)
      << ", \"percentage\": " << TextOf(hud->_Text_Parameter_LowerPanelPercentage)
      << ", \"heading\": " << TextOf(hud->_LowerDyanamicTextHeading) << "}";
    o << ", \"score\": {\"coins\": " << TextOf(score->scoreText ? score->scoreText->Text() : nullptr)
      << ", \"diamonds\": " << TextOf(score->textDiamond)
      << ", \"target\": " << TextOf(score->targetDistanceText)
      << ", \"distance\": " << TextOf(score->currentDistance) << ", \"best\": " << TextOf(score->maxDistance)
      << ", \"bestShown\": "
      << Bool(score->maxDistanceSlider && score->maxDistanceSlider->gameObject()->activeSelf())
      << ", \"bestFaded\": " << Bool(score->markerFaded()) << "}}";
    return o.str();
}
