/*
 * Builds the game's HUD in code: the tree of rectangles, pictures, labels and buttons, and the
 * links from them to the components that run it. BuildHud creates the screen, then the upgrade
 * card, the lists, the button bar and the score strip, storing each label, image and panel a
 * component needs in that component's fields. Small helpers (Rect, Stretch, Picture, PanelPicture,
 * Label, IconButton) make the elements, and nearly all sizes and positions are canvas units
 * relative to an anchor on the parent. Order matters in places: the lists and the bar must exist
 * before the settings and the bar's buttons are tied to them. The item cells and the unlock flash
 * are templates, which FindHudTemplate also finds by name.
 */
#include "content/hud/HudContent.h"

#include <memory>
#include <string>

#include "content/hud/HudArt.h"
#include "engine/animation/Animator.h"
#include "engine/haptics/Haptics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/ButtonSoundScript.h"
#include "game/ui/BatItem.h"
#include "game/ui/BatSelectionHUD.h"
#include "game/ui/DestroyMe.h"
#include "game/ui/HapticsSwitch.h"
#include "game/ui/HudScreen.h"
#include "game/ui/NumberValueUpdate.h"
#include "game/ui/ScoreHud.h"
#include "game/ui/UiButtonSelection.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using engine::World;

// The HUD's palette.
const Color kPanel(0.09f, 0.12f, 0.22f, 0.92f);
const Color kPanelLight(0.16f, 0.21f, 0.36f, 1.0f);
const Color kOrange(1.0f, 0.55f, 0.1f, 1.0f);
const Color kGreen(0.2f, 0.75f, 0.3f, 1.0f);
// The resting colour of the upgrade tabs' icons and the bar's icons, also used for the icons
// beside the tips.
const Color kIconIdle(0.55f, 0.62f, 0.8f, 1.0f);
const Color kText(1.0f, 1.0f, 1.0f, 1.0f);
const Color kTextDim(0.75f, 0.8f, 0.92f, 1.0f);
const Color kGold(1.0f, 0.82f, 0.2f, 1.0f);

// The lists' grid: four columns of cells.
constexpr int kColumns = 4;
// Used by the cell template, the random cell and the grid's layout and width alike, so a change
// here keeps them in step; the icons and labels inside a cell have sizes of their own.
const Vector2 kCellSize{225.0f, 250.0f};
const Vector2 kCellSpacing{20.0f, 20.0f};
constexpr int kGridPadding = 5;

// An element of `size` whose pivot (its centre unless given) sits at `position` from the anchor
// point `anchor` (0..1 of the parent).
RectTransform* Rect(World& world, std::string name, Transform* parent, Vector2 anchor, Vector2 position,
                    Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    // Both anchors are the same point, so `size` is the element's real size and does not vary with
    // the parent's. PanelPicture relies on this when it reads the size back.
    GameObject* go = world.CreateGameObject<RectTransform>(std::move(name), parent);
    auto* rt = engine::GetRectTransform(go);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// An element that follows its parent's size. It has no fixed size to read, so a picture on it must
// be given its measurements directly, as the distance bar's fill is.
RectTransform* Stretch(World& world, std::string name, Transform* parent) {
    GameObject* go = world.CreateGameObject<RectTransform>(std::move(name), parent);
    auto* rt = engine::GetRectTransform(go);
    rt->Stretch();
    return rt;
}

// Decoration by default: unless `catchesTaps` is set the image lets taps through to the button it
// lies on.
engine::Image* Picture(RectTransform* rt, const engine::Sprite& sprite, const Color& color,
                       bool catchesTaps = false) {
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    image->SetRaycastTarget(catchesTaps);
    // A square picture such as a 64 x 64 icon keeps its shape in a box that is not square; others
    // fill their box. With an empty sprite there is nothing to measure, and the setting stays as
    // the component has it.
    if (sprite) image->SetPreserveAspect(sprite.rect.width == sprite.rect.height);
    return image;
}

engine::Image* PanelPicture(RectTransform* rt, const Color& color, int radius, bool catchesTaps = false) {
    // The size must be set before this call, because it picks the panel's picture; a later resize
    // would stretch the corners.
    const Vector2 size = rt->sizeDelta();
    auto* image = Picture(rt, hudart::Panel(static_cast<int>(size.x), static_cast<int>(size.y), radius),
                          color, catchesTaps);
    // Picture turns the aspect lock on for a square sprite, but a panel must always fill its
    // rectangle.
    image->SetPreserveAspect(false);
    return image;
}

engine::Text* Label(World& world, std::string name, Transform* parent, Vector2 anchor, Vector2 position,
                    Vector2 size, std::string_view text, float fontSize, const Color& color = kText,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool bold = true) {
    // `position` is the centre of the box even for left-aligned text. A label 400 wide at x = 390
    // from the left anchor has its text starting at 190.
    RectTransform* rt = Rect(world, std::move(name), parent, anchor, position, size);
    auto* label = rt->gameObject()->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetRaycastTarget(false);
    if (bold) label->SetFontStyle(engine::FontStyle::Bold);
    return label;
}

// A button whose own image is its background and whose first child "Icon" is its icon.
engine::Button* IconButton(World& world, std::string name, Transform* parent, Vector2 anchor,
                           Vector2 position, Vector2 size, const Color& background,
                           const engine::Sprite& icon, float iconSize) {
    RectTransform* rt = Rect(world, std::move(name), parent, anchor, position, size);
    // The background takes the taps for the whole button, and the icon laid over it lets them
    // through. The click itself is left to the caller, who adds the listener.
    PanelPicture(rt, background, 28, true);
    RectTransform* iconRect = Rect(world, "Icon", rt, {0.5f, 0.5f}, {0.0f, 0.0f}, {iconSize, iconSize});
    Picture(iconRect, icon, Color::white());
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    auto* sound = rt->gameObject()->AddComponent<ButtonSoundScript>();
    sound->_ButtonSound = SFXSoundNames::BUUTON_CLICK;
    return button;
}

// The three positions are heights measured from the panel's own anchor, the same figures Rect
// takes. BuildHud passes the height each panel was built at as `open`, so opening a panel for the
// first time does not make it jump.
HudScreen::SlidingPanel Panel(RectTransform* rt, float open, float close, float hide, float openTime,
                              float closeTime, engine::Ease ease) {
    HudScreen::SlidingPanel p;
    p.slidingPanel = rt;
    p.openYPosition = open;
    p.closeYPosition = close;
    p.hideYPosition = hide;
    p.openSlideTime = openTime;
    p.closeSlideTime = closeTime;
    p.easeType = ease;
    return p;
}

// ---- Upper HUD and middle panel -------------------------------------------------------------

RectTransform* BuildUpperHud(World& world, Transform* hud, engine::Text*& reachText) {
    RectTransform* upper = Rect(world, "UpperHud", hud, {0.5f, 1.0f}, {0.0f, -360.0f}, {900.0f, 110.0f});
    PanelPicture(upper, Color(0.0f, 0.0f, 0.0f, 0.45f), 55);
    // Handed back through the reference because the ScoreHud that keeps this label is built last,
    // under another parent.
    reachText = Label(world, "ReachText", upper, {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 100.0f},
                      "Reach 45 meters to level up", 46.0f, kGold);
    return upper;
}

GameObject* BuildMiddlePanel(World& world, Transform* hud) {
    RectTransform* middle = Rect(world, "MiddlePanel", hud, {0.5f, 0.5f}, {0.0f, 330.0f}, {900.0f, 100.0f});
    engine::Text* hint = Label(world, "Hint", middle, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 100.0f},
                               "TAP WHEN THE MARKER IS GREEN", 44.0f, kText);
    // White on the pale sky reads poorly; a dark outline gives the letters their own background.
    hint->SetOutline(Color(0.04f, 0.08f, 0.18f, 1.0f), 4.0f);
    return middle->gameObject();
}

// ---- Lower HUD: parameter tabs and the upgrade button ---------------------------------------

struct TabSpec {
    const char* object;
    const char* heading;
    const char* description;
    // A function rather than a sprite, so the table itself makes no pictures; each is asked for
    // when its row is built.
    engine::Sprite (*icon)();
    ParameterType type;
};

// A card on the right of the view, clear of the batsman and of the meter below it.
void BuildLowerHud(World& world, RectTransform* lower, HudScreen& hud) {
    PanelPicture(lower, kPanel, 40, true);  // a tap on the card is not a tap on the meter
    const TabSpec tabs[] = {
        {"StrengthTab", "STRENGTH", "Hit the ball harder", hudart::Strength, ParameterType::STRENGTH},
        {"SpeedTab", "SPEED", "A faster swing, a harder hit", hudart::Speed, ParameterType::SPEED},
        {"BounceTab", "BOUNCE", "The ball bounces further", hudart::Bounce, ParameterType::BOUNCE},
        {"OfflineTab", "OFFLINE", "Your offline earnings level", hudart::Offline, ParameterType::OFFLINE},
    };
    RectTransform* grid = Rect(world, "Tabs", lower, {0.5f, 1.0f}, {0.0f, -130.0f}, {470.0f, 230.0f});
    for (int i = 0; i < 4; ++i) {
        const TabSpec& t = tabs[i];
        // Two by two, in reading order: (-117, 57), (117, 57), (-117, -57), (117, -57). Tabs of
        // 224 x 106 then stand 10 apart across and 8 apart down, inside the grid's 470 x 230.
        const Vector2 at{i % 2 == 0 ? -117.0f : 117.0f, i < 2 ? 57.0f : -57.0f};
        engine::Button* tab =
            IconButton(world, t.object, grid, {0.5f, 0.5f}, at, {224.0f, 106.0f}, kOrange, t.icon(), 80.0f);
        GameObject* tabObject = tab->gameObject();
        // Only the selected tab shows its background, which is what catches taps; a clear image
        // over the whole tab keeps the others tappable.
        Picture(Rect(world, "HitArea", engine::GetRectTransform(tabObject), {0.5f, 0.5f}, {0.0f, 0.0f},
                     {224.0f, 106.0f}),
                engine::Sprite{}, Color(1.0f, 1.0f, 1.0f, 0.0f), true);
        // All four tabs call the same method, and the object passed tells them apart. It is
        // captured by value, as the variable ends with this turn of the loop while the listener
        // lives on.
        tab->onClick.AddListener(&hud, [&hud, tabObject] { hud.OnLowerButtonCliked(tabObject); });
        hud._LowerButtonInfoContainer.push_back({tabObject, t.heading, t.description, kIconIdle, t.type});
    }
    // The first row of the table is the default tab, so the order of `tabs` decides it. The
    // heading below is built with that tab's text.
    hud._DefaultLowlerButtonObjre = hud._LowerButtonInfoContainer.front()._ButtonName;

    hud._LowerDyanamicTextHeading =
        Label(world, "Heading", lower, {0.0f, 1.0f}, {30.0f, -295.0f}, {300.0f, 60.0f}, "STRENGTH", 46.0f,
              kText, engine::TextAnchor::MiddleLeft);
    // Label centres its box on the position. With the pivot on the left edge, x = 30 becomes where
    // the text starts instead of the middle of a box 300 wide.
    engine::GetRectTransform(hud._LowerDyanamicTextHeading.get())->SetPivot({0.0f, 0.5f});
    engine::Text* desc = Label(world, "Description", lower, {0.5f, 1.0f}, {0.0f, -360.0f}, {450.0f, 60.0f},
                               "", 32.0f, kTextDim, engine::TextAnchor::MiddleLeft, false);
    desc->SetWrapping(true);
    hud._LowerDyanamicTextDesc = desc;

    RectTransform* levelBadge =
        Rect(world, "LevelBadge", lower, {1.0f, 1.0f}, {-95.0f, -295.0f}, {160.0f, 64.0f});
    PanelPicture(levelBadge, kPanelLight, 24);
    Label(world, "Caption", levelBadge, {0.0f, 0.5f}, {50.0f, 0.0f}, {90.0f, 50.0f}, "LVL", 28.0f, kTextDim);
    hud._Text_Parameter_LowerPanelLevel = Label(world, "LevelText", levelBadge, {1.0f, 0.5f}, {-42.0f, 0.0f},
                                                {80.0f, 56.0f}, "1", 44.0f, kText);

    hud._Text_Parameter_LowerPanelPercentage = Label(world, "PercentageText", lower, {0.5f, 0.0f},
                                                     {0.0f, 175.0f}, {470.0f, 50.0f}, "", 34.0f, kGold);

    RectTransform* upgrade =
        Rect(world, "UpgradeButton", lower, {0.5f, 0.0f}, {0.0f, 80.0f}, {460.0f, 120.0f});
    PanelPicture(upgrade, kGreen, 36, true);
    auto* button = upgrade->gameObject()->AddComponent<engine::Button>();
    upgrade->gameObject()->AddComponent<ButtonSoundScript>()->_ButtonSound = SFXSoundNames::UPGRADE_BUTTON;
    button->onClick.AddListener(&hud, &HudScreen::CbOnUpgradeButtonLicked);
    hud._ButtonUpgrade = button;
    // Across the button's 460 units the caption takes 10 to 250, the coin 262 to 318 and the price
    // 325 to 455. There is little slack, so a longer caption or a larger coin needs the others
    // moved.
    Label(world, "Caption", upgrade, {0.0f, 0.5f}, {130.0f, 0.0f}, {240.0f, 70.0f}, "UPGRADE", 42.0f, kText);
    Picture(Rect(world, "Coin", upgrade, {1.0f, 0.5f}, {-170.0f, 0.0f}, {56.0f, 56.0f}), hudart::Coin(),
            Color::white());
    hud._Text_Parameter_Currency = Label(world, "Price", upgrade, {1.0f, 0.5f}, {-70.0f, 0.0f},
                                         {130.0f, 70.0f}, "0", 42.0f, kText, engine::TextAnchor::MiddleLeft);
}

// ---- Item lists -----------------------------------------------------------------------------

// A random cell: the first child of a grid, standing for "a random item of this kind every round".
void BuildRandomCell(World& world, Transform* grid, SlotType kind) {
    RectTransform* cell = Rect(world, "RandomCell", grid, {0.0f, 1.0f}, {0.0f, 0.0f}, kCellSize);
    PanelPicture(cell, kPanelLight, 30, true);
    auto* button = cell->gameObject()->AddComponent<engine::Button>();
    cell->gameObject()->AddComponent<ButtonSoundScript>()->_ButtonSound = SFXSoundNames::BUUTON_CLICK;
    auto* item = cell->gameObject()->AddComponent<BatItem>();
    // Only the icon and the level label are filled in for this cell. The fields for the normal
    // panel, the diamond panel and its price keep their defaults, so code that goes through a
    // list's cells must test `_isRandom` or those fields before using them.
    item->_isRandom = true;
    item->_SlotType = kind;
    item->iconImage = Picture(Rect(world, "Icon", cell, {0.5f, 0.5f}, {0.0f, 25.0f}, {150.0f, 150.0f}),
                              hudart::Dice(), kOrange);
    item->levelIndexText = Label(world, "LevelText", cell, {0.5f, 0.0f}, {0.0f, 40.0f}, {215.0f, 50.0f},
                                 "RANDOM", 36.0f, kOrange);
    button->onClick.AddListener(item, &BatItem::OnClickBat);
}

struct ListKind {
    const char* object;
    SlotType kind;
};

BatSelectionHUD* BuildList(World& world, Transform* lists, const ListKind& shape,
                           const engine::Template& cell) {
    // Hangs by its top edge 110 units below the top of the panel, clear of the shared heading,
    // which ends at 95.
    RectTransform* listRect =
        Rect(world, shape.object, lists, {0.5f, 1.0f}, {0.0f, -110.0f}, {1060.0f, 700.0f}, {0.5f, 1.0f});
    GameObject* listObject = listRect->gameObject();
    auto* list = listObject->AddComponent<BatSelectionHUD>();
    list->_SlotType = shape.kind;
    list->_noOfCol = kColumns;

    // The settings hold no items, so they get no viewport, grid or scrolling: `parentPanel`,
    // `_scrollRect` and `batItemPrefab` stay unset for this kind. BuildSettings fills the
    // rectangle instead.
    if (shape.kind == SlotType::SETTING) return list;

    // The viewport takes 610 of the list's 700 units and leaves a strip at the foot, where the
    // unlock hint stands between 10 and 70.
    RectTransform* viewport =
        Rect(world, "Viewport", listRect, {0.5f, 1.0f}, {0.0f, 0.0f}, {1060.0f, 610.0f}, {0.5f, 1.0f});
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    Picture(viewport, {}, Color(0.0f, 0.0f, 0.0f, 0.0f), true);  // catches the drags between cells
    // Exactly as wide as its columns, so the cells stand centred in the view.
    const float gridWidth = kColumns * kCellSize.x + (kColumns - 1) * kCellSpacing.x + 2 * kGridPadding;
    // The width comes to 4 x 225 + 3 x 20 + 2 x 5 = 970, which leaves 45 units free on either side
    // of the view.
    RectTransform* grid =
        Rect(world, "Grid", viewport, {0.5f, 1.0f}, {0.0f, 0.0f}, {gridWidth, 600.0f}, {0.5f, 1.0f});
    auto* layout = grid->gameObject()->AddComponent<engine::GridLayoutGroup>();
    layout->SetCellSize(kCellSize);
    layout->SetSpacing(kCellSpacing);
    // The first two pads are the ones counted in the grid's width; changing them without
    // kGridPadding would put the columns off centre.
    layout->SetPadding({kGridPadding, kGridPadding, 10, 10});
    layout->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(kColumns);
    // Lets the grid's height follow its rows, which is what gives the scroll its range as cells
    // are added; the 600 it was built with is a starting value.
    auto* fitter = grid->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    // Before any other cell is added, since the layout places children in order and this one has
    // to come first. The layout also decides its place, so the position it was created with has no
    // effect.
    BuildRandomCell(world, grid, shape.kind);

    auto* scroll = listObject->AddComponent<engine::ScrollRect>();
    scroll->SetViewport(viewport);
    scroll->SetContent(grid);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);

    list->parentPanel = grid;
    list->_scrollRect = scroll;
    list->batItemPrefab = cell;
    // The avatars' list has no hint, so `headingLong` is unset there, as it is for the settings.
    if (shape.kind != SlotType::PLAYER)
        list->headingLong = Label(world, "UnlockHint", listRect, {0.5f, 0.0f}, {0.0f, 40.0f},
                                  {1000.0f, 60.0f}, "", 36.0f, kTextDim);
    return list;
}

void BuildSettings(World& world, BatSelectionHUD& settings, UiButtonSelection& bar) {
    Transform* list = settings.transform();
    RectTransform* sound = Rect(world, "SoundButton", list, {0.5f, 1.0f}, {0.0f, -160.0f}, {640.0f, 180.0f});
    PanelPicture(sound, kPanelLight, 40, true);
    auto* button = sound->gameObject()->AddComponent<engine::Button>();
    sound->gameObject()->AddComponent<ButtonSoundScript>()->_ButtonSound = SFXSoundNames::BUUTON_CLICK;
    // Sound is switched by the bar's component, not by the settings' list, which is why the
    // picture, the sprite and the label below are stored in `bar`.
    button->onClick.AddListener(&bar, &UiButtonSelection::CbOnSloundButtonCliked);
    // Built in the "on" state, picture and text alike, with the crossed-out sprite handed over for
    // the change.
    bar._SoundImage = Picture(Rect(world, "Icon", sound, {0.0f, 0.5f}, {110.0f, 0.0f}, {110.0f, 110.0f}),
                              hudart::SoundOn(), Color::white());
    bar._SoundOffSprite = hudart::SoundOff();
    bar._textSound = Label(world, "SoundText", sound, {0.0f, 0.5f}, {390.0f, 0.0f}, {400.0f, 100.0f},
                           "SOUND ON", 54.0f, kText);

    // Under it the vibration switch, where the platform can vibrate (a phone's browser).
    float helpY = -470.0f;
    if (engine::Haptics::available()) {
        RectTransform* haptics =
            Rect(world, "HapticsButton", list, {0.5f, 1.0f}, {0.0f, -335.0f}, {640.0f, 130.0f});
        PanelPicture(haptics, kPanelLight, 40, true);
        // No listener is added here, unlike the sound button: the HapticsSwitch is put on the same
        // object as this Button and is given just the label.
        haptics->gameObject()->AddComponent<engine::Button>();
        haptics->gameObject()->AddComponent<ButtonSoundScript>()->_ButtonSound = SFXSoundNames::BUUTON_CLICK;
        auto* hapticsSwitch = haptics->gameObject()->AddComponent<HapticsSwitch>();
        hapticsSwitch->_text = Label(world, "HapticsText", haptics, {0.5f, 0.5f}, {0.0f, 0.0f},
                                     {600.0f, 100.0f}, "VIBRATION ON", 54.0f, kText);
        hapticsSwitch->Show();
        // The card's centre goes from -470 to -595 and its top edge from -280 to -405, just below
        // the switch, which ends at -400. Its foot is then at -785, and with the list's own offset
        // of 110 that is 895 of the panel's 900 units.
        helpY -= 125.0f;  // the panel has room for that much below the tips
    }

    // Under the switches, how the game plays, so the panel tells a new player something.
    RectTransform* help = Rect(world, "HowToPlay", list, {0.5f, 1.0f}, {0.0f, helpY}, {940.0f, 380.0f});
    PanelPicture(help, kPanel, 40);
    Label(world, "Title", help, {0.5f, 1.0f}, {0.0f, -50.0f}, {880.0f, 60.0f}, "HOW TO PLAY", 40.0f, kGold);
    const struct {
        engine::Sprite (*icon)();
        const char* text;
    } tips[] = {
        {hudart::Bat, "Tap when the marker is green: dead centre is a perfect hit"},
        {hudart::Strength, "Coins buy strength, speed and bounce for longer shots"},
        {hudart::Ball, "Reach the target distance to level up and unlock bats and balls"},
    };
    for (int i = 0; i < 3; ++i) {
        // Rows at -135, -215 and -295. A tip is 76 tall, enough for two lines, so neighbouring
        // rows are 4 units apart.
        const float y = -135.0f - 80.0f * static_cast<float>(i);
        Picture(Rect(world, "Icon", help, {0.0f, 1.0f}, {70.0f, y}, {56.0f, 56.0f}), tips[i].icon(),
                kIconIdle);
        // The box is centred on 500 and 780 wide, so the text runs from 110 to 890, past the icon
        // that ends at 98.
        engine::Text* tip = Label(world, "Tip", help, {0.0f, 1.0f}, {500.0f, y}, {780.0f, 76.0f},
                                  tips[i].text, 32.0f, kTextDim, engine::TextAnchor::MiddleLeft, false);
        tip->SetWrapping(true);
    }
}

// ---- Lower button bar -----------------------------------------------------------------------

struct BarSpec {
    const char* object;
    const char* heading;
    engine::Sprite (*icon)();
    SlotType kind;
};

// ---- Score strip ----------------------------------------------------------------------------

ScoreHud* BuildScoreHud(World& world, RectTransform& canvas) {
    // A child of the canvas, not of the HUD's screen, so the CanvasGroup on that screen and the
    // slides of its panels leave the score alone.
    RectTransform* strip =
        Rect(world, "ScoreHud", &canvas, {0.5f, 1.0f}, {0.0f, 0.0f}, {1080.0f, 260.0f}, {0.5f, 1.0f});
    auto* score = strip->gameObject()->AddComponent<ScoreHud>();

    RectTransform* coins =
        Rect(world, "CoinPanel", strip, {0.0f, 1.0f}, {40.0f, -40.0f}, {380.0f, 100.0f}, {0.0f, 1.0f});
    PanelPicture(coins, Color(0.0f, 0.0f, 0.0f, 0.5f), 50);
    Picture(Rect(world, "Icon", coins, {0.0f, 0.5f}, {55.0f, 0.0f}, {80.0f, 80.0f}), hudart::Coin(),
            Color::white());
    engine::Text* coinText =
        Label(world, "CoinText", coins, {0.0f, 0.5f}, {230.0f, 0.0f}, {260.0f, 90.0f}, "0", 60.0f, kGold);
    auto* counter = coinText->gameObject()->AddComponent<NumberValueUpdate>();
    // The wallet as a number, not zero-padded like a slot machine's.
    counter->isFourDigitFormat = false;
    counter->interval = 0.08f;
    // The coins go through the counter on the label's object, while the diamonds below are a plain
    // Text that is written directly.
    score->scoreText = counter;

    RectTransform* diamonds =
        Rect(world, "DiamondPanel", strip, {1.0f, 1.0f}, {-40.0f, -40.0f}, {280.0f, 100.0f}, {1.0f, 1.0f});
    PanelPicture(diamonds, Color(0.0f, 0.0f, 0.0f, 0.5f), 50);
    Picture(Rect(world, "Icon", diamonds, {0.0f, 0.5f}, {55.0f, 0.0f}, {80.0f, 80.0f}), hudart::Diamond(),
            Color::white());
    score->textDiamond = Label(world, "DiamondText", diamonds, {0.0f, 0.5f}, {180.0f, 0.0f}, {180.0f, 90.0f},
                               "0", 60.0f, Color(0.55f, 0.92f, 1.0f, 1.0f));

    // The distance bar: a fill from 0 to the target, the ball's distance over it.
    RectTransform* bar = Rect(world, "DistanceBar", strip, {0.5f, 1.0f}, {-40.0f, -200.0f}, {820.0f, 36.0f});
    PanelPicture(bar, Color(0.0f, 0.0f, 0.0f, 0.5f), 18);
    RectTransform* fillArea = Stretch(world, "FillArea", bar);
    RectTransform* fill = Stretch(world, "Fill", fillArea);
    // The fill is stretched and has no fixed size, so PanelPicture cannot be used. The figures
    // repeat the bar's 820 x 36 with radius 18 and must change with them.
    Picture(fill, hudart::Panel(820, 36, 18), kGreen)->SetPreserveAspect(false);
    auto* slider = bar->gameObject()->AddComponent<engine::Slider>();
    // The slider serves as a gauge. It takes no input, and without a transition its disabled state
    // does not change how it looks.
    slider->SetInteractable(false);
    slider->SetTransition(engine::Selectable::Transition::None);
    slider->SetFillRect(fill);
    score->slider = slider;
    score->currentDistance =
        Label(world, "CurrentText", bar, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 40.0f}, "0m", 32.0f);
    // The bar sits 40 units left of the middle and spans 90 to 910 of the strip's 1080, which
    // makes room for this label from 920 to 1050.
    score->targetDistanceText =
        Label(world, "TargetText", bar, {1.0f, 0.5f}, {75.0f, 0.0f}, {130.0f, 50.0f}, "45m", 40.0f, kGold);
    // "1800m" is a line of its own, never two; the strip's 40-unit margin keeps it on the screen.
    score->targetDistanceText->SetWrapping(false);

    // The best distance: a flag on a handle over the same scale.
    RectTransform* best = Rect(world, "BestMarker", strip, {0.5f, 1.0f}, {-40.0f, -200.0f}, {820.0f, 36.0f});
    // This slider has the same anchor, position and size as the distance bar, so equal values
    // stand at the same place on both. Move or resize the two together, and keep their ranges
    // equal.
    RectTransform* slideArea = Stretch(world, "HandleArea", best);
    RectTransform* handle = Rect(world, "Handle", slideArea, {0.0f, 0.5f}, {0.0f, 0.0f}, {8.0f, 70.0f});
    Picture(handle, {}, Color::white());
    auto* marker = best->gameObject()->AddComponent<engine::Slider>();
    marker->SetInteractable(false);
    marker->SetTransition(engine::Selectable::Transition::None);
    marker->SetHandleRect(handle);
    score->maxDistanceSlider = marker;
    // A child of the handle, so it travels with the marker, and its top is 11 units below the
    // handle's foot.
    RectTransform* flag = Rect(world, "Flag", handle, {0.5f, 0.0f}, {0.0f, -34.0f}, {130.0f, 46.0f});
    score->sliderDistanceBase = PanelPicture(flag, kOrange, 20);
    score->maxDistance =
        Label(world, "BestText", flag, {0.5f, 0.5f}, {0.0f, 0.0f}, {130.0f, 46.0f}, "0m", 32.0f);
    return score;
}

}  // namespace

engine::Template BatUnlockEffectTemplate() {
    return engine::UITemplate("BatUnlockEffect", [](GameObject& root) {
        auto* rt = engine::GetRectTransform(&root);
        rt->SetSizeDelta({300.0f, 300.0f});
        // Starts small, so the burst grows from 90 to 480 units across while it fades.
        rt->SetLocalScale({0.3f, 0.3f, 1.0f});
        auto* image = root.AddComponent<engine::Image>();
        image->SetSprite(hudart::Burst());
        image->SetColor(kGold);
        image->SetRaycastTarget(false);
        // A little longer than the two tweens of 0.8 below, so they have run out before the object
        // goes.
        root.AddComponent<DestroyMe>()->_Time = 0.9f;
        engine::Tween::Scale(*rt, 1.6f, 0.8f).SetEase(engine::Ease::OutQuad);
        engine::Tween::Fade(*image, 0.0f, 0.8f).SetEase(engine::Ease::InQuad);
    });
}

engine::Template BatItemTemplate() {
    // "Unlock": the cell swells and settles; at its peak the bat unlocks.
    static const auto controller = [] {
        // Built on the first call and then shared by every cell and every later template, as it
        // holds no state of a single cell. The builder below can use it without a capture because
        // it is static.
        auto unlock = std::make_shared<engine::AnimationClip>("Unlock");
        const engine::AnimationCurve pulse({{0.0f, 1.0f}, {0.25f, 1.3f}, {0.5f, 0.9f}, {0.8f, 1.0f}});
        unlock->SetCurve("", "RectTransform", "localScale.x", pulse);
        unlock->SetCurve("", "RectTransform", "localScale.y", pulse);
        // The time must match the 1.3 key of the curve above, or the bat would change before or
        // after the swell. The method is named by a string, so renaming it on one side alone still
        // compiles but breaks the link.
        unlock->AddEvent(0.25f, "UnLockWeapon");
        // Ends with the curve's last key, where the scale is back at 1, so the cell is left at its
        // normal size.
        unlock->SetLength(0.8f);
        auto c = std::make_shared<engine::AnimatorController>("BatItem");
        c->AddState("Idle", nullptr, true);
        c->AddState("Unlock", unlock);
        return engine::AnimatorControllerPtr(c);
    }();
    return engine::UITemplate("BatItemCell", [](GameObject& root) {
        World& world = root.world();
        auto* rt = engine::GetRectTransform(&root);
        // Has to come before PanelPicture, which reads the size to choose its picture.
        rt->SetSizeDelta(kCellSize);
        PanelPicture(rt, kPanelLight, 30, true);
        auto* button = root.AddComponent<engine::Button>();
        root.AddComponent<ButtonSoundScript>()->_ButtonSound = SFXSoundNames::BUUTON_CLICK;
        auto* item = root.AddComponent<BatItem>();
        // On the root together with the BatItem, as the clip scales the cell's own rectangle and
        // its event is meant for a component of this object.
        root.AddComponent<engine::Animator>()->SetController(controller);
        button->onClick.AddListener(item, &BatItem::OnClickBat);

        // Starts with no sprite, so Picture leaves the aspect setting alone; the item's picture is
        // put in through `iconImage` later.
        item->iconImage = Picture(Rect(world, "Icon", rt, {0.5f, 0.5f}, {0.0f, 25.0f}, {160.0f, 160.0f}), {},
                                  Color::white());
        // The level's panel and the diamond panel stand at the same place at the foot of the cell,
        // so they should not be shown together.
        RectTransform* normal = Rect(world, "NormalPanel", rt, {0.5f, 0.0f}, {0.0f, 40.0f}, {215.0f, 50.0f});
        item->_normalPanel = normal->gameObject();
        item->levelIndexText =
            Label(world, "LevelText", normal, {0.5f, 0.5f}, {0.0f, 0.0f}, {215.0f, 50.0f}, "", 34.0f, kText);
        RectTransform* price = Rect(world, "DiamondPanel", rt, {0.5f, 0.0f}, {0.0f, 40.0f}, {215.0f, 56.0f});
        PanelPicture(price, Color(0.0f, 0.0f, 0.0f, 0.5f), 28);
        Picture(Rect(world, "Icon", price, {0.0f, 0.5f}, {40.0f, 0.0f}, {46.0f, 46.0f}), hudart::Diamond(),
                Color::white());
        item->diamondText = Label(world, "DiamondText", price, {0.0f, 0.5f}, {130.0f, 0.0f}, {130.0f, 50.0f},
                                  "0", 38.0f, kText);
        // Off to begin with, so a new cell shows its level. The price label inside is already
        // linked and can be written while the panel is off.
        price->gameObject()->SetActive(false);
        item->_DiamondPAnel = price->gameObject();
    });
}

// The names are those given to UITemplate above and must be kept equal by hand. An unknown name
// gives an empty template, which the caller has to test for.
engine::Template FindHudTemplate(std::string_view name) {
    if (name == "BatUnlockEffect") return BatUnlockEffectTemplate();
    if (name == "BatItemCell") return BatItemTemplate();
    return {};
}

HudBuild BuildHud(World& world, RectTransform& canvas) {
    HudBuild out;
    RectTransform* hudRect = Stretch(world, "HudScreen", &canvas);
    GameObject* hudObject = hudRect->gameObject();
    hudObject->AddComponent<engine::CanvasGroup>();
    HudScreen* hud = hudObject->AddComponent<HudScreen>();
    out.hud = hud;

    engine::Text* reachText = nullptr;
    RectTransform* upper = BuildUpperHud(world, hudRect, reachText);
    hud->_MiddlePanelParent = BuildMiddlePanel(world, hudRect);

    // The selection panel: the button bar at the foot of the screen, the upgrade card and the lists
    // above it. The lists show by growing up from the bar; in play the whole panel drops away.
    RectTransform* selection = Rect(world, "BatSelectionPanel", hudRect, {0.5f, 0.0f}, {0.0f, 0.0f},
                                    {1080.0f, 200.0f}, {0.5f, 0.0f});
    // Its moves set x to 0: the pivot past its right edge keeps it off the screen's edge.
    RectTransform* lower =
        Rect(world, "LowerHud", selection, {1.0f, 1.0f}, {0.0f, 370.0f}, {500.0f, 640.0f}, {1.04f, 0.0f});
    // The card's foot is 370 above the top of the 200-unit bar, so 570 above the foot of the
    // screen. Its pivot at 1.04 of a width of 500 puts its right edge 20 units in from the side.
    BuildLowerHud(world, lower, *hud);

    // The pivot at the foot, set on the bar's top edge, keeps the lower edge still when the
    // panel's height is scaled.
    RectTransform* lists =
        Rect(world, "Lists", selection, {0.5f, 1.0f}, {0.0f, 0.0f}, {1080.0f, 900.0f}, {0.5f, 0.0f});
    // Solid, with the HUD's round corners (the lower ones hide behind the bar).
    PanelPicture(lists, Color(0.07f, 0.09f, 0.18f, 1.0f), 36, true);
    // Keeps taps on the view above the open panel from reaching the meter. It hangs from the lists,
    // so it shrinks flat with them when the panel closes and cannot hold the meter off until the
    // next round.
    RectTransform* obstacle =
        Rect(world, "Obstacle", lists, {0.5f, 1.0f}, {0.0f, 0.0f}, {1080.0f, 1800.0f}, {0.5f, 0.0f});
    hud->obstacleUI = Picture(obstacle, {}, Color(0.0f, 0.0f, 0.0f, 0.0f), true);

    RectTransform* barRect =
        Rect(world, "ButtonBar", selection, {0.5f, 0.5f}, {0.0f, 0.0f}, {1080.0f, 200.0f});
    PanelPicture(barRect, Color(0.05f, 0.07f, 0.14f, 0.97f), 36, true);
    auto* bar = barRect->gameObject()->AddComponent<UiButtonSelection>();
    // The bar and the screen point at each other, as each has to act on the other when a button is
    // pressed or a panel changes.
    bar->_HudScreen = hud;
    bar->_SelctedIconColor = Color::white();
    bar->_DeSelcteduIconColor = kIconIdle;
    hud->_UiButtonSelection = bar;
    out.buttonBar = bar;

    bar->_textPanelHeading =
        Label(world, "Heading", lists, {0.5f, 1.0f}, {0.0f, -55.0f}, {1000.0f, 80.0f}, "", 50.0f, kText);

    const engine::Template cell = BatItemTemplate();
    // One template serves the three item lists; the settings' list is handed it too but returns
    // before using it.
    out.bats = BuildList(world, lists, {"BatList", SlotType::BAT}, cell);
    out.balls = BuildList(world, lists, {"BallList", SlotType::BALL}, cell);
    out.avatars = BuildList(world, lists, {"AvatarList", SlotType::PLAYER}, cell);
    out.settings = BuildList(world, lists, {"SettingsList", SlotType::SETTING}, cell);
    // Needs both the settings' list, as the parent, and the bar, which takes the sound button's
    // click, so it cannot move above either.
    BuildSettings(world, *out.settings, *bar);

    const BarSpec buttons[] = {
        {"BatsButton", "NEW BAT AT LEVEL ?", hudart::Bat, SlotType::BAT},
        {"BallsButton", "NEW BALL AT LEVEL ?", hudart::Ball, SlotType::BALL},
        {"AvatarsButton", "CHOOSE YOUR AVATAR", hudart::Avatar, SlotType::PLAYER},
        {"SettingsButton", "SETTINGS", hudart::Settings, SlotType::SETTING},
    };
    // Matched to `buttons` by index. Reordering one array without the other would make a button
    // open the wrong list.
    BatSelectionHUD* listOf[] = {out.bats, out.balls, out.avatars, out.settings};
    // Centres at -390, -130, 130 and 390. Buttons 230 wide leave gaps of 30, and the outer ones
    // end 35 units from the bar's sides.
    for (int i = 0; i < 4; ++i) {
        const BarSpec& b = buttons[i];
        engine::Button* button = IconButton(world, b.object, barRect, {0.5f, 0.5f},
                                            {-390.0f + 260.0f * static_cast<float>(i), 0.0f},
                                            {230.0f, 160.0f}, kOrange, b.icon(), 110.0f);
        GameObject* buttonObject = button->gameObject();
        button->onClick.AddListener(bar, [bar, buttonObject] { bar->CbOnBatSelectionClicked(buttonObject); });
        // The same object is given to the click listener and to this entry, so the pressed button
        // can be matched to its list, heading and kind.
        bar->_UiButtonObjectContainerList.push_back({b.object, listOf[i], buttonObject, b.heading, b.kind});
    }

    const float slide = 0.3f;
    // Closed and hidden are the same here: 200 above the top edge, with half its height of 110
    // below that, leaves the panel wholly off the screen.
    hud->upperHudPanel = Panel(upper, -360.0f, 200.0f, 200.0f, slide, slide, engine::Ease::OutQuad);
    // Measured from the bar's top edge. At -1760 the card's foot is 1560 below the foot of the
    // screen and its top still 920 below, while the bar stays where it is.
    hud->lowerHudPanel = Panel(lower, 370.0f, -1760.0f, -1760.0f, slide, slide, engine::Ease::OutQuad);
    // Closing leaves the bar in place; only hiding moves it. The drop of 1300 takes everything
    // hanging from it along, including the upgrade card, whose top at rest is 200 + 370 + 640 =
    // 1210 above the screen's foot.
    hud->batSelectionPanel = Panel(selection, 0.0f, 0.0f, -1300.0f, slide, slide, engine::Ease::OutQuad);
    // The three heights are equal because this panel does not slide: it shows by its scale and
    // moves only when the selection panel carries it.
    hud->batSelectionPanel_New = Panel(lists, 0.0f, 0.0f, 0.0f, slide, slide, engine::Ease::OutQuad);

    out.score = BuildScoreHud(world, canvas);
    // The label lives in the upper HUD, so it slides away with that panel although the ScoreHud
    // writes it.
    out.score->targetDistanceLongText = reachText;
    return out;
}
