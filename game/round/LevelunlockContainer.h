#pragma once
// What one level brings: its bat (model in the batsman's hand, idle pose, name) and its ball and
// avatar icons and price. GameManager::_LevelunlockContainerList holds one per level.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"

namespace engine {
class AnimationClip;
}

enum class BatType : int;

struct LevelunlockContainer {
    std::string name;  // the bat's name, sent to analytics
    BatType _BatType{};
    int32_t _UnlockLevelNumber = 0;
    int32_t _UnlockDistance = 0;
    engine::Ref<engine::GameObject> _3Model;  // this level's bat in the batsman's hand
    engine::Color _MyVertextColor = engine::Color::white();
    engine::Sprite uiImageIcon;  // coloured icons of the bat, the ball and the avatar
    engine::Sprite uiBallImageIcon;
    engine::Sprite uiCharacterImageIcon;
    engine::Sprite whiteImageIcon;  // white icons of the same
    engine::Sprite whiteBallImageIcon;
    engine::Sprite whiteCharacterImageIcon;
    int32_t _PlayerAvatarPurchaseAmount = 0;
    std::shared_ptr<const engine::AnimationClip> _WeponIdleClip;
};
