#pragma once
// Every object template the design data may name, whichever part of the content makes it.
#include <string_view>

#include "content/hud/HudContent.h"
#include "content/pickups/PickupContent.h"

// An invalid Template for a name no content makes.
inline engine::Template FindContentTemplate(std::string_view name) {
    engine::Template t = FindPickupTemplate(name);
    return t ? t : FindHudTemplate(name);
}
