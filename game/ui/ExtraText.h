#pragma once
// One word of the shot feedback, by grade, and its colour.
#include <string>

#include "engine/core/Color.h"
#include "game/round/TextType.h"

struct ExtraText {
    TextType metertapType = TextType::None;
    std::string word;
    engine::Color color = engine::Color::white();
};
