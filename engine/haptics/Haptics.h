#pragma once
// Vibration where the platform has it (a phone's browser: navigator.vibrate); nothing elsewhere.
// The player's setting lives in the preferences as "HAPTICS_ON" (on unless turned off).
//
//   engine::Haptics::Pulse(perfect ? engine::Haptics::Strength::Strong : engine::Haptics::Strength::Light);
namespace engine::Haptics {

enum class Strength { Light, Strong };

// The platform can vibrate: a settings screen shows the switch only then.
bool available();
bool enabled();
void SetEnabled(bool on);
// One short vibration (Light) or a longer, stronger-feeling one (Strong), when available and on.
void Pulse(Strength strength);

}  // namespace engine::Haptics
