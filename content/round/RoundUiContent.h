#pragma once
// The round's screens in the start scene's canvas: the loading screen with its bar, the result,
// level-up and onboarding popups, and the feedback templates made when the ball is bowled.
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class UiLvelUpgrade;
class UiResultPopup;

struct RoundUiBuild {
    engine::GameObject* loadingCanvas = nullptr;
    engine::Image* loadingBar = nullptr;
    UiResultPopup* result = nullptr;
    UiLvelUpgrade* levelUp = nullptr;
    engine::GameObject* onboarding = nullptr;
};

// The popups open over everything but the loading screen, which is built last and so drawn on top.
RoundUiBuild BuildRoundPopups(engine::World& world, engine::RectTransform& canvas,
                              engine::GameObject* podium);
void BuildLoadingScreen(engine::World& world, engine::RectTransform& canvas, RoundUiBuild& out);

// "PERFECT!" after a perfect tap; the grade's word after any other.
engine::Template PerfectShotTemplate();
engine::Template ExtraTextTemplate();
