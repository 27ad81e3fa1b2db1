#pragma once
// The batsman of the start scene: a code-made character at the crease with ten bats in his hand
// (one per level), ten avatars, his swings, idles and celebrations, the two points where the ball
// meets the bat, the glow on the bat and the level-up podium under his feet.
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/scene/World.h"
#include "engine/ui/Sprite.h"

class PlayerScript;

struct BatsmanBuild {
    PlayerScript* player = nullptr;
    engine::GameObject* podium = nullptr;
    // One per level, index 0 for level 1.
    std::vector<engine::GameObject*> bats;
    std::vector<engine::AnimationClipPtr> batIdleClips;
    // Each bat's and avatar's own icon, drawn from its model's shape and colours, and its white
    // silhouette (tinted where the item is locked or for sale); index 0 for level 1.
    struct Icons {
        engine::Sprite colored, white;
    };
    std::vector<Icons> batIcons, avatarIcons;
};

// The swing clips and where in them the bat meets the ball.
inline constexpr float kNormalSwingLength = 1.2f;
inline constexpr float kPerfectSwingLength = 1.0f;

BatsmanBuild BuildBatsman(engine::World& world);
