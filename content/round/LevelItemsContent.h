#pragma once
// The ten levels' items: each level's bat (model in the batsman's hand, idle pose, name), its
// coloured and white icons of bat, ball and avatar, and the avatar's price in diamonds (from the
// design data's avatarPrices; an avatar without a price there is free).
#include <vector>

#include "content/round/BatsmanContent.h"
#include "game/data/GameDataScriptable.h"
#include "game/round/LevelunlockContainer.h"

std::vector<LevelunlockContainer> BuildLevelItems(const BatsmanBuild& batsman,
                                                  const GameDataScriptable& design);
