#include "content/ball/BallUi.h"

#include <memory>

#include "content/hud/HudArt.h"
#include "engine/animation/Animator.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/DistanceMarker.h"
#include "game/ui/HideOnMeterTap.h"

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Makes a fixed-size element: both anchors are the same point of the parent, and position is the
// offset from that point.
RectTransform* Element(engine::World& world, const char* name, engine::Transform* parent,
                       const Vector2& anchor, const Vector2& size, const Vector2& position = Vector2()) {
    GameObject* go = world.CreateGameObject<RectTransform>(name, parent);
    // The cast is valid only because the object was created with a RectTransform as its transform.
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

engine::Text* Label(engine::World& world, const char* name, engine::Transform* parent, float fontSize,
                    const Color& color) {
    // The zero size is a placeholder; Stretch then makes the label fill its parent.
    RectTransform* rt = Element(world, name, parent, {0.5f, 0.5f}, {0, 0});
    rt->Stretch();
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetFontStyle(engine::FontStyle::Bold);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetWrapping(false);
    text->SetColor(color);
    return text;
}

// Puts one curve on all three axes so the object scales evenly. The empty path targets the object
// that carries the animator.
void ScaleCurve(AnimationClip& clip, const AnimationCurve& curve) {
    for (const char* axis : {"localScale.x", "localScale.y", "localScale.z"})
        clip.SetCurve("", "Transform", axis, curve);
}

// Each pair is a time in seconds and the value at that time.
AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys) {
    AnimationCurve c;
    for (const auto& [t, v] : keys) c.AddKey({t, v});
    return c;
}

// The milestone label pops in, holds, floats up while fading and switches itself off.
engine::AnimatorControllerPtr MilestoneController() {
    auto show = std::make_shared<AnimationClip>("MilestoneAppear");
    ScaleCurve(*show, Keys({{0.0f, 0.4f}, {0.18f, 1.25f}, {0.3f, 1.0f}, {1.6f, 1.0f}}));
    show->SetCurve("", "CanvasGroup", "alpha",
                   Keys({{0.0f, 0.0f}, {0.12f, 1.0f}, {1.2f, 1.0f}, {1.6f, 0.0f}}));
    show->SetCurve("", "Transform", "localPosition.y",
                   Keys({{0.0f, 400.0f}, {1.2f, 400.0f}, {1.6f, 460.0f}}));
    show->SetCurve("", "GameObject", "active", Keys({{0.0f, 1.0f}, {1.59f, 1.0f}, {1.6f, 0.0f}}));
    auto c = std::make_shared<engine::AnimatorController>("Milestone");
    c->AddState("Appear", show);
    return c;
}

// The distance marker waits hidden until one of its triggers: "distanceMarker" pops it in,
// "distanceMarkerHighScore" pops it in bigger, turns it gold and shows the record badge.
engine::AnimatorControllerPtr DistanceMarkerController() {
    auto hidden = std::make_shared<AnimationClip>("DistanceMarkerHidden");
    ScaleCurve(*hidden, AnimationCurve::Constant(0.0f, 0.1f, 0.0f));
    // "Badge" here and "Text" below are paths to children of the marker, so they must match the
    // names used in BuildBallUi.
    hidden->SetCurve("Badge", "GameObject", "active", AnimationCurve::Constant(0.0f, 0.1f, 0.0f));

    auto normal = std::make_shared<AnimationClip>("DistanceMarker");
    ScaleCurve(*normal, Keys({{0.0f, 0.0f}, {0.22f, 1.15f}, {0.35f, 1.0f}}));
    normal->SetCurve("Badge", "GameObject", "active", AnimationCurve::Constant(0.0f, 0.35f, 0.0f));

    auto record = std::make_shared<AnimationClip>("DistanceMarkerHighScore");
    // The scale swings 1.45, 0.95, 1.15 and rests at 1.1, a little over the 1.0 where the normal
    // clip ends.
    ScaleCurve(*record, Keys({{0.0f, 0.0f}, {0.25f, 1.45f}, {0.4f, 0.95f}, {0.55f, 1.15f}, {0.7f, 1.1f}}));
    record->SetCurve("Badge", "GameObject", "active",
                     Keys({{0.0f, 0.0f}, {0.3f, 0.0f}, {0.31f, 1.0f}, {0.7f, 1.0f}}));
    // The swing starts at 0.3 s, just as the badge is switched on, and ends upright.
    record->SetCurve("Badge", "Transform", "localEulerAngles.z",
                     Keys({{0.3f, -25.0f}, {0.5f, 8.0f}, {0.7f, 0.0f}}));
    // Only blue changes: white (1, 1, 1) becomes (1, 1, 0.25).
    record->SetCurve("Text", "Text", "color.b", Keys({{0.0f, 1.0f}, {0.4f, 0.25f}, {0.7f, 0.25f}}));

    auto c = std::make_shared<engine::AnimatorController>("DistanceMarker");
    c->AddParameter("distanceMarker", engine::AnimatorControllerParameterType::Trigger);
    c->AddParameter("distanceMarkerHighScore", engine::AnimatorControllerParameterType::Trigger);
    c->AddState("Hidden", hidden, true);
    c->AddState("Show", normal);
    c->AddState("ShowHighScore", record);
    // Both transitions leave Hidden and none leads back, so once one state is showing, the other
    // trigger has no transition to take.
    c->AddTransition("Hidden", "Show").AddCondition(engine::AnimatorConditionMode::If, "distanceMarker");
    c->AddTransition("Hidden", "ShowHighScore")
        .AddCondition(engine::AnimatorConditionMode::If, "distanceMarkerHighScore");
    return c;
}

}  // namespace

BallUi BuildBallUi(engine::World& world, RectTransform& canvas) {
    BallUi ui;
    RectTransform* root = Element(world, "BallUI", &canvas, {0.5f, 0.5f}, {0, 0});
    root->Stretch();

    // Milestone label, high on the screen but under the "Reach N meters" banner, even as it floats up.
    RectTransform* milestone = Element(world, "DistanceMilestone", root, {0.5f, 0.5f}, {600, 160}, {0, 400});
    milestone->gameObject()->AddComponent<engine::CanvasGroup>();
    // A dark pill behind it, so it reads over a cloud as well as the sky: one quad, where an outline
    // costs a copy of every glyph.
    RectTransform* pill = Element(world, "Backing", milestone, {0.5f, 0.5f}, {460, 150});
    auto* backing = pill->gameObject()->AddComponent<engine::Image>();
    backing->SetSprite(hudart::Panel(460, 150, 75));
    backing->SetColor(Color(0.02f, 0.06f, 0.16f, 0.4f));
    ui.milestoneText = Label(world, "DistanceMtrText", milestone, 110.0f, Color::white());
    milestone->gameObject()->AddComponent<engine::Animator>()->SetController(MilestoneController());
    milestone->gameObject()->SetActive(false);

    // The record line: a short post standing on the ball's screen point, starting just over the ball
    // and ending well under the score strip.
    ui.line = Element(world, "MaxDistanceLine", root, {0.5f, 0.5f}, {10, 380});
    ui.line->SetPivot({0.5f, -0.18f});
    ui.line->gameObject()->AddComponent<engine::Image>()->SetColor(Color::FromBytes(255, 208, 64));
    // It marks where the last shot ended on the screen, which means nothing once the next round starts.
    ui.line->gameObject()->AddComponent<HideOnMeterTap>();
    ui.line->gameObject()->SetActive(false);

    // The distance marker beside the ball.
    ui.sixImageParent = Element(world, "SixImageParent", root, {0.5f, 0.5f}, {0, 0});
    RectTransform* marker = Element(world, "DistanceMarker", ui.sixImageParent, {0.5f, 0.5f}, {300, 130});
    marker->gameObject()->AddComponent<engine::Image>()->SetColor(Color(0.05f, 0.1f, 0.2f, 0.75f));
    engine::Text* text = Label(world, "Text", marker, 76.0f, Color::white());
    RectTransform* badge = Element(world, "Badge", marker, {1.0f, 1.0f}, {170, 64}, {-20, 10});
    badge->gameObject()->AddComponent<engine::Image>()->SetColor(Color::FromBytes(255, 196, 40));
    Label(world, "BadgeText", badge, 40.0f, Color::FromBytes(60, 30, 0))->SetText("BEST");
    badge->gameObject()->SetActive(false);
    auto* animator = marker->gameObject()->AddComponent<engine::Animator>();
    animator->SetController(DistanceMarkerController());
    auto* distanceMarker = marker->gameObject()->AddComponent<DistanceMarker>();
    distanceMarker->_textDistance = text;
    distanceMarker->_animator = animator;
    marker->gameObject()->SetActive(false);
    ui.distanceMarker = distanceMarker;
    // Display only: taps go through to the meter.
    for (engine::Graphic* g : root->gameObject()->GetComponentsInChildren<engine::Graphic>(true))
        g->SetRaycastTarget(false);
    return ui;
}
