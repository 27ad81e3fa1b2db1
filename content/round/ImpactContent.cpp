#include "content/round/ImpactContent.h"

#include "content/round/UiBuild.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/camera/CameraShake.h"
#include "game/round/HitImpact.h"
#include "game/ui/FlightBanner.h"

using content::Label;
using content::Picture;
using content::Rect;
using content::Stretch;
using engine::Color;

namespace {

const Color kGold = Color::FromBytes(255, 200, 40);

// A canvas of its own over the HUD (the popups' canvas, at 0, stays under it only while no popup
// is up; the flash and the banner show in flight alone).
engine::RectTransform& OverlayCanvas(engine::World& world, const char* name, int sortingOrder) {
    engine::GameObject* go = world.CreateGameObject<engine::RectTransform>(name);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080.0f, 1920.0f});
    return *static_cast<engine::RectTransform*>(go->transform());
}

}  // namespace

void BuildImpact(engine::World& world, engine::GameObject& camera) {
    auto* shake = camera.AddComponent<CameraShake>();
    shake->maxOffset = 0.22f;
    shake->maxRollDegrees = 2.2f;
    shake->frequency = 17.0f;
    shake->decayPerSecond = 1.9f;

    engine::RectTransform& fx = OverlayCanvas(world, "ImpactCanvas", 4);
    engine::GameObject* flash = Stretch(world, "Flash", &fx);
    engine::Image* flashImage = Picture(flash, Color(1.0f, 0.97f, 0.85f, 0.0f));
    flash->SetActive(false);

    auto* impact = fx.gameObject()->AddComponent<HitImpact>();
    // A perfect hit holds about 65 ms (four frames at 60 fps, two at 30), a good one half of that.
    impact->perfect = {.hitStopSeconds = 0.065f, .trauma = 0.6f, .flashAlpha = 0.45f};
    impact->good = {.hitStopSeconds = 0.03f, .trauma = 0.3f, .flashAlpha = 0.18f};
    // A perfect tap with the starting upgrades launches at about 30; stronger shots shake harder.
    impact->referenceSpeed = 30.0f;
    impact->maxTrauma = 0.9f;
    impact->flashSeconds = 0.22f;
    impact->_CameraShake = shake;
    impact->_Flash = flashImage;

    // Under the HUD's top strips, clear of the ball's labels in the lower half.
    engine::GameObject* banner = Rect(world, "FlightBanner", &fx, {0.5f, 0.7f}, {0, 0}, {820, 150});
    Picture(banner, Color(0.05f, 0.1f, 0.2f, 0.78f));
    engine::Text* text =
        Label(world, "Text", banner->transform(), {0.5f, 0.5f}, {0, 0}, {780, 130}, "", 80, kGold);
    auto* news = fx.gameObject()->AddComponent<FlightBanner>();
    news->_Banner = banner;
    news->_Text = text;
    news->bestText = "NEW BEST!";
    news->targetText = "LEVEL TARGET!";
    news->showSeconds = 1.4f;
}
