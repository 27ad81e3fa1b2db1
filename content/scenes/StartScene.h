#pragma once
// The start scene: the round controller with everything it talks to (design data and progress,
// the batsman, the ball, the camera rig with the meter, the popups, the feedback templates, the
// loading screen, audio and analytics). It also registers the level scene it loads on top.
#include <memory>
#include <string>

#include "engine/scene/World.h"

class GameDataScriptable;

// The UI paths scripts click.
inline constexpr const char* kResultCollectButtonPath = "Canvas/ResultPopup/Panel/CollectButton";
inline constexpr const char* kOnboardingClaimButtonPath = "Canvas/OnboardingPopup/Panel/ClaimButton";

// Builds the scene into `world` and starts it (the round enters START). False with a message when
// it cannot.
bool BuildStartScene(engine::World& world, std::shared_ptr<GameDataScriptable> design, std::string& error);
