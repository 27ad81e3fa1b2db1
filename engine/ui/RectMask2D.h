#pragma once
// Clips what is drawn under its object to its rectangle, and lets taps reach the elements under it
// only inside that rectangle (a scroll view's viewport).
#include "engine/scene/Component.h"

namespace engine {

class RectMask2D final : public Component, public ComponentKindTag<ComponentKind::RectMask2D> {};

}  // namespace engine
