#pragma once
// One word picture of the shot feedback, by grade.
#include "engine/ui/Sprite.h"
#include "game/round/TextType.h"

struct ExtraText {
    TextType metertapType = TextType::None;
    engine::Sprite sprite;
};
