#pragma once
// The spawner of coins, diamonds and boosters along the ball's predicted path.
#include "engine/scene/Component.h"

class DiamondSpwaner : public engine::Component {
public:
    // True once the ball has used a booster this round: its bounces then stop asking for more.
    // Set by the booster, cleared when a round's meter starts.
    static inline bool BOOSTERUSED = false;
};
