/*
 * Builds the round's UI in code: the feedback words and coin burst as templates, the result,
 * level-up, onboarding and welcome-back popups, and the loading screen. Each popup builder creates
 * its object tree, hands the parts to the popup's script, connects its button if it has one, and
 * leaves the popup inactive. BuildRoundPopups runs these builders and returns the handles in a
 * RoundUiBuild, which BuildLoadingScreen later completes with the loading parts. The effects
 * instead make their own canvas under the template's root and carry a timer that outlasts their
 * motion. Animation clips find their targets by object name, so names and paths must change
 * together.
 */
#include "content/round/RoundUiContent.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/hud/HudArt.h"
#include "content/round/Curves.h"
#include "content/round/UiBuild.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "game/ui/CoinFlight.h"
#include "game/ui/DestroyMe.h"
#include "game/ui/ExtraTextAnimation.h"
#include "game/ui/UiLvelUpgrade.h"
#include "game/ui/UiOnboarding.h"
#include "game/ui/UiResultPopup.h"
#include "game/ui/UiWelcomeBack.h"

using content::ButtonAt;
using content::Label;
using content::Picture;
using content::Rect;
using content::Smooth;
using content::Stretch;
using engine::Color;
using engine::Vector2;

namespace {

const Vector2 kCentre(0.5f, 0.5f);
const Color kPanel = Color::FromBytes(25, 60, 110);
const Color kGold = Color::FromBytes(255, 200, 40);
const Color kDim(0.0f, 0.0f, 0.0f, 0.55f);

// Made on the first call and shared from then on. The result popup's amount texts use it as their
// sprite sheet, and the coin burst takes sprites[0], so the coin has to stay the first sprite.
std::shared_ptr<const engine::SpriteSheet> CoinSheet() {
    static const auto sheet = [] {
        auto s = std::make_shared<engine::SpriteSheet>();
        // Drawn as big as the amount's 120-unit label shows it at 1080 x 1920.
        s->sprites.push_back(hudart::Coin(128));
        return s;
    }();
    return sheet;
}

// A rounded panel as the HUD's: its corners stay round however the picture is stretched.
void Round(engine::Image* image, int radius) {
    // The panel picture is drawn for the size set at this moment, cut to whole units, so the rect
    // needs its explicit size before this call. The callers pass objects made by Rect or ButtonAt
    // with a size, not stretched ones.
    const Vector2 size = engine::GetRectTransform(image->gameObject())->sizeDelta();
    image->SetSprite(hudart::Panel(static_cast<int>(size.x), static_cast<int>(size.y), radius));
}

engine::Image* RoundedPicture(engine::GameObject* go, const Color& color, int radius,
                              bool catchesTaps = false) {
    engine::Image* image = Picture(go, color, catchesTaps);
    Round(image, radius);
    return image;
}

engine::Button* RoundedButton(engine::World& world, std::string name, engine::Transform* parent,
                              Vector2 anchor, Vector2 position, Vector2 size, const Color& color) {
    engine::Button* button = ButtonAt(world, std::move(name), parent, anchor, position, size, color);
    // Replaces the sprite on the button's own Image, so ButtonAt must have put one on the same
    // object. The button's size is already set by then.
    Round(button->GetComponent<engine::Image>(), 40);
    return button;
}

// A clear picture over the whole screen under a popup's content: while the popup is up, a tap
// anywhere behind it reaches nothing. Its own group keeps it catching taps while the popup fades in.
void Blocker(engine::World& world, engine::Transform* popup) {
    // Call this before adding the popup's panel: later siblings are drawn and hit first, so a
    // blocker added after the panel would take the taps meant for its buttons.
    engine::GameObject* blocker = Stretch(world, "Blocker", popup);
    blocker->AddComponent<engine::CanvasGroup>()->SetIgnoreParentGroups(true);
    Picture(blocker, Color(0, 0, 0, 0), true);
}

// A canvas of its own for an effect made at the scene root.
engine::RectTransform& EffectCanvas(engine::GameObject& root, int sortingOrder) {
    engine::World& world = root.world();
    engine::GameObject* go = world.CreateGameObject<engine::RectTransform>("Canvas", root.transform());
    auto* canvas = go->AddComponent<engine::Canvas>();
    // The feedback words pass 5 and the coin burst 6, so coins fly over a word if both are up.
    canvas->SetSortingOrder(sortingOrder);
    go->AddComponent<engine::CanvasScaler>()->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    return *static_cast<engine::RectTransform*>(go->transform());
}

// Grows in with a little overshoot and drifts up, over the bowled ball's path and under the banner;
// drives "Word".
engine::AnimatorControllerPtr PopController() {
    // One controller serves every feedback word. The scale reaches 1.25 at 0.18 s, settles at 1 by
    // 0.3 s, holds until 1.0 s and shrinks to nothing at 1.2 s, while the word rises from 250 to
    // 340.
    static const auto controller = [] {
        auto clip = std::make_shared<engine::AnimationClip>("Pop");
        const auto scale = Smooth({{0, 0}, {0.18f, 1.25f}, {0.3f, 1.0f}, {1.0f, 1.0f}, {1.2f, 0.0f}});
        clip->SetCurve("Word", "Transform", "localScale.x", scale);
        clip->SetCurve("Word", "Transform", "localScale.y", scale);
        clip->SetCurve("Word", "Transform", "localPosition.y", Smooth({{0, 250}, {1.2f, 340}}));
        auto c = std::make_shared<engine::AnimatorController>("Pop");
        c->AddState("Pop", clip);
        return engine::AnimatorControllerPtr(c);
    }();
    return controller;
}

// The feedback word in the UI's bold font, outlined so it reads over sky and grass alike.
engine::Text* FeedbackWord(engine::GameObject& root, std::string_view text, float fontSize, const Color& fill,
                           const Color& outline) {
    // The animator sits on the holder and its clip looks for a child called "Word", so the label
    // must keep that name and stay directly under the holder. The label's box and outline follow
    // the font size: at 120 the box is 168 high and the outline 8.4 wide.
    engine::RectTransform& canvas = EffectCanvas(root, 5);
    engine::GameObject* holder = Stretch(root.world(), "Feedback", &canvas);
    engine::Text* word = Label(root.world(), "Word", holder->transform(), kCentre, {0, 250},
                               {1000, fontSize * 1.4f}, text, fontSize, fill);
    word->SetWrapping(false);
    word->SetOutline(outline, fontSize * 0.07f);
    // Starts at zero scale, matching the clip's first key, so the word is not seen at full size
    // before the animator first runs.
    word->transform()->SetLocalScale({0, 0, 1});
    holder->AddComponent<engine::Animator>()->SetController(PopController());
    // Slightly longer than the 1.2 s clip, so the root goes after the word has shrunk away.
    root.AddComponent<DestroyMe>()->_Time = 1.3f;
    return word;
}

}  // namespace

engine::Template PerfectShotTemplate() {
    return engine::Template("PerfectShot", [](engine::GameObject& root) {
        FeedbackWord(root, "PERFECT!", 120, kGold, Color::FromBytes(150, 40, 10));
    });
}

engine::Template ExtraTextTemplate() {
    return engine::Template("ExtraText", [](engine::GameObject& root) {
        static const std::vector<ExtraText> words = {
            {TextType::WhatAShot, "WHAT A SHOT!", Color::FromBytes(120, 255, 120)},
            {TextType::Nice, "NICE!", Color::FromBytes(170, 240, 90)},
            {TextType::Good, "GOOD!", Color::FromBytes(220, 240, 90)},
            {TextType::AlmostThere, "ALMOST THERE!", kGold},
        };
        // The label starts as the third entry, "GOOD!", and ExtraTextAnimation receives both the
        // label and the whole list of variations. Reordering the list changes this starting word.
        engine::Text* word =
            FeedbackWord(root, words[2].word, 96, words[2].color, Color::FromBytes(20, 45, 30));
        auto* feedback = root.AddComponent<ExtraTextAnimation>();
        feedback->_textVariation = word;
        feedback->variations = words;
    });
}

namespace {

// Twelve coins out of the result popup and into the counter.
engine::Template CoinBurstTemplate() {
    return engine::Template("CoinBurst", [](engine::GameObject& root) {
        engine::RectTransform& fx = EffectCanvas(root, 6);
        const engine::Sprite coin = CoinSheet()->sprites[0];
        auto* flight = fx.gameObject()->AddComponent<CoinFlight>();
        for (int i = 0; i < 12; ++i) {
            const std::string name = "Coin" + std::to_string(i);
            engine::GameObject* c = Rect(root.world(), name, &fx, kCentre, {0, 0}, {72, 72});
            Picture(c, Color::white())->SetSprite(coin);
            // 0.5236 is a twelfth of a full turn in radians, so the coins spread evenly round a
            // circle. The radius cycles through 260, 320 and 380 to keep them from forming a plain
            // ring. Coin 4 gets 120 degrees and radius 320, which puts its burst point at about
            // (-160, 277). Changing the number of coins means changing the angle step as well.
            const float a = static_cast<float>(i) * 0.5236f;
            const float r = 260.0f + 60.0f * static_cast<float>(i % 3);
            flight->coins.push_back({engine::GetRectTransform(c), {std::cos(a) * r, std::sin(a) * r}});
        }
        // Out in 0.35 s, then one after another into the counter: the last lands by 1.4 s,
        // before the popup hands back.
        flight->burstSeconds = 0.35f;
        // For the twelfth coin the sum is 0.35 + 11 x 0.04 + 0.6 = 1.39 s. More coins or a longer
        // stagger push this up, and the 1.5 s lifetime of the root below has to stay above it.
        flight->flySeconds = 0.6f;
        flight->stagger = 0.04f;
        flight->arcHeight = 220.0f;
        flight->counterKick = 0.15f;
        root.AddComponent<DestroyMe>()->_Time = 1.5f;
    });
}

// The shot's earnings, the best-shot title and the level-up earned, with the collect button.
UiResultPopup* BuildResultPopup(engine::World& world, engine::RectTransform& canvas) {
    // Three layers in drawing order: the dimming picture on the popup itself, the clear blocker,
    // then the panel with its texts and button. The dimming picture is kept apart from the panel
    // so that the script can handle the two separately.
    engine::GameObject* popup = Stretch(world, "ResultPopup", &canvas);
    popup->AddComponent<engine::CanvasGroup>();
    engine::Image* backdrop = Picture(popup, kDim, true);
    Blocker(world, popup->transform());
    engine::GameObject* panel = Rect(world, "Panel", popup->transform(), kCentre, {0, 60}, {860, 900});
    RoundedPicture(panel, kPanel, 56);
    engine::Text* title = Label(world, "Title", panel->transform(), {0.5f, 1.0f}, {0, -110}, {800, 120},
                                "WELL PLAYED!", 84, kGold);
    Label(world, "Caption", panel->transform(), {0.5f, 1.0f}, {0, -230}, {800, 80}, "You earned", 52);
    engine::Text* amount =
        Label(world, "Amount", panel->transform(), kCentre, {0, 70}, {800, 160}, "", 120, Color::white());
    // The shot's distance and the best one.
    engine::Text* doubled = Label(world, "DoubleAmount", panel->transform(), kCentre, {0, -90}, {800, 80}, "",
                                  46, Color::FromBytes(170, 200, 240), false);
    engine::Button* collect = RoundedButton(world, "CollectButton", panel->transform(), {0.5f, 0.0f},
                                            {0, 150}, {660, 160}, Color::FromBytes(60, 190, 80));
    engine::Text* buttonAmount =
        Label(world, "Amount", collect->transform(), kCentre, {0, 0}, {640, 140}, "", 60, Color::white());
    // Without the sheet these two texts could not show the coin picture beside the number.
    for (engine::Text* t : {amount, buttonAmount}) t->SetSpriteSheet(CoinSheet());
    // Between the distance line and the collect button.
    engine::Text* levelUp = Label(world, "LevelUpEarned", panel->transform(), kCentre, {0, -172}, {800, 72},
                                  "LEVEL UP EARNED!", 52, Color::FromBytes(120, 255, 120));

    auto* result = popup->AddComponent<UiResultPopup>();
    result->_Text_CollectAmount = amount;
    result->_Text_Button_CollectAmount = buttonAmount;
    // Despite the field's name, this is the line with the shot's distance and the best one, not an
    // amount on the button.
    result->_Text_Button_Total_CollectAmount = doubled;
    result->_Parent = panel;
    result->_Text_Title = title;
    result->titleText = "WELL PLAYED!";
    result->newBestTitle = "NEW BEST!";
    // The script gets the label's whole object, not its text, so it can show or hide the line for
    // each shot.
    result->_LevelUpEarned = levelUp->gameObject();
    result->_Backdrop = backdrop;
    result->backdropClearSeconds = 0.3f;
    result->_coinParticlePrefab = CoinBurstTemplate();
    collect->onClick.AddListener(result, &UiResultPopup::CbonCollectButton_Cliked);
    // Hidden last, once the script has all its parts and the button its listener.
    popup->SetActive(false);
    return result;
}

UiLvelUpgrade* BuildLevelUpPopup(engine::World& world, engine::RectTransform& canvas,
                                 engine::GameObject* podium) {
    engine::GameObject* popup = Stretch(world, "LevelUpPopup", &canvas);
    Picture(popup, Color(0, 0, 0, 0), true);  // the blocker: its content fades in
    engine::GameObject* content = Stretch(world, "Content", popup->transform());
    // The group is on Content, a child, and not on the popup, so fading it leaves the popup's own
    // tap-catching picture alone.
    auto* group = content->AddComponent<engine::CanvasGroup>();
    // One row between the "Reach N meters" pill and the batsman's head on the podium, over
    // neither (nor the bat list the level-up opens).
    engine::GameObject* banner =
        Rect(world, "Banner", content->transform(), {0.5f, 1.0f}, {0, -505}, {860, 180});
    RoundedPicture(banner, Color(0.1f, 0.25f, 0.5f, 0.9f), 56);
    // Title and badge share the row without touching: the title's box runs from -410 to 150 and
    // the badge from 195 to 385, inside a banner that reaches 430 to either side.
    Label(world, "Title", banner->transform(), kCentre, {-130, 0}, {560, 120}, "LEVEL UP!", 88, kGold);
    // The number on a gold badge drawn under it (the number keeps its path for scripts).
    engine::GameObject* badge = Rect(world, "Badge", banner->transform(), kCentre, {290, 0}, {190, 150});
    RoundedPicture(badge, kGold, 60);
    engine::Text* number =
        Label(world, "Number", banner->transform(), kCentre, {290, 0}, {190, 150}, "1", 110, kPanel);

    // The curve paths start from the popup, where the animator is added, so "Content/Banner" must
    // match the names and nesting above. The banner overshoots to 1.15 at 0.35 s, rests at full
    // size from 0.55 s, then rocks a few degrees each way between 0.7 s and 3 s.
    auto clip = std::make_shared<engine::AnimationClip>("LevelUp");
    clip->SetLength(3.0f);
    const auto grow = Smooth({{0, 0}, {0.35f, 1.15f}, {0.55f, 1.0f}, {3.0f, 1.0f}});
    clip->SetCurve("Content/Banner", "Transform", "localScale.x", grow);
    clip->SetCurve("Content/Banner", "Transform", "localScale.y", grow);
    clip->SetCurve("Content/Banner", "Transform", "localEulerAngles.z",
                   Smooth({{0, 0}, {0.7f, 0}, {1.2f, 4}, {1.8f, -4}, {2.4f, 3}, {3.0f, 0}}));
    // Fires after the banner has settled at full size, just as the rocking starts. The event is a
    // plain string, so the compiler will not notice if the method it names is renamed.
    clip->AddEvent(0.7f, "AnimateLevelNumber");
    auto controller = std::make_shared<engine::AnimatorController>("LevelUpPopup");
    // A state without a clip, so it moves nothing while the popup waits for LevelUp.
    controller->AddState("Hidden", nullptr);
    controller->AddState("LevelUp", clip);
    popup->AddComponent<engine::Animator>()->SetController(engine::AnimatorControllerPtr(controller));

    auto* levelUp = popup->AddComponent<UiLvelUpgrade>();
    levelUp->levelPodium = podium;
    levelUp->_CanvasGroupparent = group;
    levelUp->_NumberText = number;
    popup->SetActive(false);
    return levelUp;
}

// The free avatar, shown on the podium once claimed.
engine::GameObject* BuildOnboardingPopup(engine::World& world, engine::RectTransform& canvas,
                                         engine::GameObject* podium) {
    engine::GameObject* popup = Stretch(world, "OnboardingPopup", &canvas);
    Picture(popup, Color(0, 0, 0, 0), true);  // the blocker, also while the new avatar is shown
    // The dimming is an object of its own, apart from the blocker on the popup. The script can
    // then clear both the dim and the panel to show the avatar on the podium while taps stay
    // blocked.
    engine::GameObject* dim = Stretch(world, "Dim", popup->transform());
    Picture(dim, kDim);
    // Under the "Reach N meters" pill, not over its edge.
    engine::GameObject* panel = Rect(world, "Panel", popup->transform(), kCentre, {0, 0}, {860, 900});
    RoundedPicture(panel, kPanel, 56, true);
    Label(world, "Title", panel->transform(), {0.5f, 1.0f}, {0, -100}, {820, 120}, "FREE AVATAR!", 84, kGold);
    engine::GameObject* icon = Rect(world, "Icon", panel->transform(), kCentre, {0, 60}, {360, 360});
    auto* iconImage = Picture(icon, Color::white());
    // Keeps the avatar's picture in proportion inside the square frame, whatever the shape of the
    // sprite that is set. The picture has no sprite yet; UiOnboarding receives it as
    // nextAvatarIcon.
    iconImage->SetPreserveAspect(true);
    Label(world, "Caption", panel->transform(), kCentre, {0, -190}, {800, 80}, "A reward for your best shot",
          46);
    engine::Button* claim = RoundedButton(world, "ClaimButton", panel->transform(), {0.5f, 0.0f}, {0, 140},
                                          {520, 160}, Color::FromBytes(60, 190, 80));
    Label(world, "Label", claim->transform(), kCentre, {0, 0}, {500, 140}, "CLAIM", 72);
    auto* onboarding = popup->AddComponent<UiOnboarding>();
    onboarding->nextAvatarIcon = iconImage;
    onboarding->_mainUIPanel = panel;
    onboarding->_dim = dim;
    // The same podium object that the level-up popup receives, so both scripts act on one shared
    // object.
    onboarding->levelPodium = podium;
    claim->onClick.AddListener(onboarding, &UiOnboarding::OnClaimClick);
    popup->SetActive(false);
    return popup;
}

// Welcome back: what the game earned while it was closed.
void BuildWelcomeBack(engine::World& world, engine::RectTransform& canvas) {
    // The script goes on this holder, which stays active, while its child "Popup" is what gets
    // hidden. The other popups carry their script on the object that is switched off, so moving
    // this one onto the popup would leave it inactive from the start.
    engine::GameObject* holder = Stretch(world, "WelcomeBack", &canvas);
    engine::GameObject* popup = Stretch(world, "Popup", holder->transform());
    Blocker(world, popup->transform());
    Picture(popup, kDim);
    engine::GameObject* panel = Rect(world, "Panel", popup->transform(), kCentre, {0, 80}, {860, 760});
    Picture(panel, kPanel, true);
    Label(world, "Title", panel->transform(), {0.5f, 1.0f}, {0, -100}, {820, 120}, "WELCOME BACK", 84, kGold);
    // The texts given here and for the coins are placeholders; UiWelcomeBack holds both labels to
    // fill in the time away and the earnings.
    engine::Text* away =
        Label(world, "Away", panel->transform(), kCentre, {0, 110}, {800, 160}, "You were away", 46);
    engine::Text* coins =
        Label(world, "Coins", panel->transform(), kCentre, {0, -50}, {800, 130}, "+0 coins", 80, kGold);
    engine::Button* ok = ButtonAt(world, "OkButton", panel->transform(), {0.5f, 0.0f}, {0, 140}, {520, 160},
                                  Color::FromBytes(60, 190, 80));
    Label(world, "Label", ok->transform(), kCentre, {0, 0}, {500, 140}, "COLLECTED", 64);
    auto* welcome = holder->AddComponent<UiWelcomeBack>();
    welcome->popup = popup;
    welcome->awayText = away;
    welcome->coinsText = coins;
    ok->onClick.AddListener(welcome, &UiWelcomeBack::OnOkClick);
    popup->SetActive(false);
}

}  // namespace

// All four popups share one canvas, so the order of these calls is their drawing order, with
// welcome back on top. That popup has no handle in the result, since its script runs by itself on
// its holder. The podium must exist before this call.
RoundUiBuild BuildRoundPopups(engine::World& world, engine::RectTransform& canvas,
                              engine::GameObject* podium) {
    RoundUiBuild out;
    out.result = BuildResultPopup(world, canvas);
    out.levelUp = BuildLevelUpPopup(world, canvas, podium);
    out.onboarding = BuildOnboardingPopup(world, canvas, podium);
    BuildWelcomeBack(world, canvas);
    return out;
}

// Fills in the two loading fields of an existing RoundUiBuild and leaves the rest alone. Unlike
// the popups, the screen stays active, and its picture catches taps meant for anything beneath it.
// Call it after BuildRoundPopups if both use the same canvas, so that it covers them.
void BuildLoadingScreen(engine::World& world, engine::RectTransform& canvas, RoundUiBuild& out) {
    engine::GameObject* screen = Stretch(world, "LoadingCanvas", &canvas);
    Picture(screen, Color::FromBytes(20, 90, 50), true);
    Label(world, "Title", screen->transform(), {0.5f, 0.62f}, {0, 0}, {1000, 260}, "SIXER", 220, kGold);
    Label(world, "Caption", screen->transform(), {0.5f, 0.5f}, {0, 0}, {1000, 90}, "Hit it out of the park",
          56);
    engine::GameObject* back = Rect(world, "BarBack", screen->transform(), {0.5f, 0.3f}, {0, 0}, {760, 56});
    Picture(back, Color(0, 0, 0, 0.45f));
    engine::GameObject* bar = Stretch(world, "Bar", back->transform());
    engine::Image* fill = Picture(bar, kGold);
    // The fill amount has an effect on a Filled image, so the type is set along with it. At 0 the
    // bar is empty and shows its dark back; at 0.5 it would cover the left or right half of the
    // 760-wide strip.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0.0f);
    Label(world, "Loading", screen->transform(), {0.5f, 0.3f}, {0, -80}, {600, 70}, "Loading...", 44);
    out.loadingCanvas = screen;
    out.loadingBar = fill;
}
