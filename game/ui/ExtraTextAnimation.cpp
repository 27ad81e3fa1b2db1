/*
 * Takes the first variation whose grade matches the current tap and copies its word and colour to
 * the label.
 */
#include "game/ui/ExtraTextAnimation.h"

#include "engine/ui/Text.h"
#include "game/round/GameManager.h"

void ExtraTextAnimation::Start() {
    const TextType t = GameManager::SharedInstance()->curentTextType;
    if (t == TextType::None || !_textVariation) return;
    for (const ExtraText& v : variations) {
        if (v.metertapType == t) {
            _textVariation->SetText(v.word);
            _textVariation->SetColor(v.color);
            return;
        }
    }
    // A grade missing from the list blanks the label.
    _textVariation->SetText("");
}
