#pragma once
// One parameter tab of the upgrade panel. The tab's own image is its selected background; the image
// of its first child is its icon.
#include <string>

#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "game/data/ParameterType.h"

struct LowerButtonInfoContainer {
    engine::Ref<engine::GameObject> _ButtonName;
    std::string _TextHeading;
    std::string _TextLower;
    engine::Color _IconColor = engine::Color::white();  // icon tint while not selected
    ParameterType _ParameterType = ParameterType::STRENGTH;
};
