#pragma once
// The between-rounds HUD and the score strip in the start scene's canvas: the upper and lower HUD
// with the four parameter tabs and the upgrade button, the lower button bar (bats, balls, avatars,
// settings with the sound toggle), the selection panel with one scrolling grid per kind, and the
// score strip with the coin counter, the diamonds and the distance bar. docs/hud.md lists the
// paths scripts click.
#include <string_view>

#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace engine {
class RectTransform;
}

class BatSelectionHUD;
class HudScreen;
class ScoreHud;
class UiButtonSelection;

struct HudBuild {
    HudScreen* hud = nullptr;
    UiButtonSelection* buttonBar = nullptr;
    ScoreHud* score = nullptr;
    BatSelectionHUD* bats = nullptr;
    BatSelectionHUD* balls = nullptr;
    BatSelectionHUD* avatars = nullptr;
    BatSelectionHUD* settings = nullptr;
};

// Paths scripts click.
inline constexpr const char* kUpgradeButtonPath = "Canvas/HudScreen/BatSelectionPanel/LowerHud/UpgradeButton";
inline constexpr const char* kBatsButtonPath = "Canvas/HudScreen/BatSelectionPanel/ButtonBar/BatsButton";
inline constexpr const char* kSoundButtonPath =
    "Canvas/HudScreen/BatSelectionPanel/Lists/SettingsList/SoundButton";

// Builds the HUD under `canvas`; build it before the popups so they open over it. The components
// find the round controller (GameManager::SharedInstance) when they run.
HudBuild BuildHud(engine::World& world, engine::RectTransform& canvas);

// The cell of the item lists, with its "Unlock" animation.
engine::Template BatItemTemplate();
// The flash a bat cell shows when its bat unlocks; the design data names it "BatUnlockEffect".
engine::Template BatUnlockEffectTemplate();
// The HUD's templates by the names the design data uses; an invalid Template for other names.
engine::Template FindHudTemplate(std::string_view name);
