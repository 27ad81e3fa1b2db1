#pragma once
// One button of the lower button bar: the list it opens and the panel heading for that list. The
// button's own image is its selection highlight; the image of its first child is its icon.
#include <string>

#include "engine/scene/GameObject.h"
#include "game/data/SlotType.h"

class BatSelectionHUD;

struct UiButtonObjectContainer {
    std::string name;  // the designer's label
    engine::Ref<BatSelectionHUD> _ParentObject;
    engine::Ref<engine::GameObject> _Button;
    // For bats and balls every "?" becomes the next level's number.
    std::string text;
    SlotType slotType = SlotType::NONE;
};
