#pragma once
// The HUD's pictures, drawn by code: white shapes that the images tint, and a few coloured ones
// (coin, diamond). Each is made once and shared.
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

}  // namespace hudart
