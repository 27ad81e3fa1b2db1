#pragma once
// The game's pictures drawn by code, each painted smooth (several samples a pixel, by
// engine/render/ShapeRaster) when first drawn: the HUD's white shapes that the images tint, a few
// coloured ones (coin, diamond), the items' icons. The HUD's are made once and shared.
#include <string_view>

#include "engine/core/Color.h"
#include "engine/ui/Sprite.h"

namespace hudart {

// A rounded rectangle of `width` x `height` canvas units with corner radius `radius`, drawn at half
// resolution so a stretched panel keeps round corners.
engine::Sprite Panel(int width, int height, int radius);

engine::Sprite Strength();  // a dumbbell
engine::Sprite Speed();     // a lightning bolt
engine::Sprite Bounce();    // a ball over its bounce
engine::Sprite Offline();   // a clock
engine::Sprite Bat();
engine::Sprite Ball();
engine::Sprite Avatar();    // head and shoulders
engine::Sprite Settings();  // a gear
engine::Sprite SoundOn();   // a speaker with waves
engine::Sprite SoundOff();  // a speaker, crossed out
// A coin `pixels` wide: draw it at about the size it is shown, so it stays smooth.
engine::Sprite Coin(int pixels = 64);
engine::Sprite Diamond();
engine::Sprite Dice();   // the random choice
engine::Sprite Burst();  // the bat-unlock flash

// The bats' own icons, one shape per kind as its model is made, lying diagonally, the handle at the
// lower left; drawn in the model's `head` and `handle` colours (a locked one passes white and grey).
enum class BatArt {
    Pan,
    Drumstick,
    Banana,
    Oar,
    Fish,
    HockeyStick,
    Umbrella,
    CricketBat,
    Crowbar,
    BattleAxe
};
engine::Sprite BatIcon(BatArt art, const engine::Color& head, const engine::Color& handle);

// An avatar's own icon: head and shoulders in its shirt and skin, with what it wears on its head.
enum class Headwear { None, Cap, Helmet, Headband };
struct AvatarArt {
    engine::Color shirt = engine::Color::white();
    engine::Color skin = engine::Color::white();
    Headwear headwear = Headwear::None;
    bool glasses = false;
};
// `silhouette` draws it all in white with grey details, for tinting.
engine::Sprite AvatarIcon(const AvatarArt& art, bool silhouette);

enum class IconShape { Bat, Ball, Avatar };
// A 64 x 64 item icon of `shape` in `color`, with details in `accent` (white icons pass white).
engine::Sprite Icon(IconShape shape, const engine::Color& color, const engine::Color& accent);

}  // namespace hudart
