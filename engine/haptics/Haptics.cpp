#include "engine/haptics/Haptics.h"

#include "engine/persist/PlayerPrefs.h"

#ifdef __EMSCRIPTEN__
extern "C" int sixer_page_can_vibrate();     // web/library.js
extern "C" void sixer_page_vibrate(int ms);  // web/library.js
#endif

namespace engine::Haptics {

namespace {
constexpr const char* kKey = "HAPTICS_ON";
}

bool available() {
#ifdef __EMSCRIPTEN__
    return sixer_page_can_vibrate() != 0;
#else
    return false;  // a desktop has nothing to shake
#endif
}

bool enabled() {
    return PlayerPrefs::GetInt(kKey, 1) != 0;
}

void SetEnabled(bool on) {
    PlayerPrefs::SetInt(kKey, on ? 1 : 0);
}

void Pulse(Strength strength) {
    if (!available() || !enabled()) return;
#ifdef __EMSCRIPTEN__
    // A browser's vibration has a length, not a strength: longer reads as stronger.
    sixer_page_vibrate(strength == Strength::Strong ? 60 : 20);
#else
    (void)strength;
#endif
}

}  // namespace engine::Haptics
