#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UISystem.h"
#include "tests/ui/UIFixture.h"

namespace engine::test {
namespace {

TEST(EventSystemTest, TapRunsTheButtonUnderThePointer) {
    UIFixture ui;
    int clicks = 0;
    Button* b = ui.MakeButton("Collect", {0, 0}, {300, 100}, clicks);
    ui.Tap(GetRectTransform(b)->screenCenter());
    EXPECT_EQ(clicks, 1);
    ui.Tap({540 + 200, 960});  // beside it
    EXPECT_EQ(clicks, 1);
}

// A group with blocks-taps off lets the tap through to the button below it.
TEST(EventSystemTest, GroupThatDoesNotBlockTapsPassesThemOn) {
    UIFixture ui;
    int below = 0, above = 0;
    ui.MakeButton("Below", {0, 0}, {300, 100}, below);
    RectTransform* group = ui.Element("Popup", {}, {600, 600});
    auto* cg = group->gameObject()->AddComponent<CanvasGroup>();
    ui.MakeButton("Above", {0, 0}, {300, 100}, above, group);

    ui.Tap({540, 960});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);

    cg->SetBlocksRaycasts(false);
    ui.Tap({540, 960});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
}

TEST(EventSystemTest, NonInteractableButtonOrGroupIgnoresTaps) {
    UIFixture ui;
    int clicks = 0;
    RectTransform* group = ui.Element("Group", {}, {600, 600});
    auto* cg = group->gameObject()->AddComponent<CanvasGroup>();
    Button* b = ui.MakeButton("B", {0, 0}, {300, 100}, clicks, group);
    b->SetInteractable(false);
    ui.Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    b->SetInteractable(true);
    cg->SetInteractable(false);
    ui.Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    cg->SetInteractable(true);
    ui.Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

// What cannot be seen takes no taps: a tap on an invisible group's button reaches what lies below,
// and the button is not interactable; a child group that ignores its parents still catches them.
TEST(EventSystemTest, AnInvisibleGroupTakesNoTaps) {
    UIFixture ui;
    int below = 0, above = 0, blocker = 0;
    ui.MakeButton("Below", {0, 0}, {300, 100}, below);
    RectTransform* group = ui.Element("Hud", {}, {600, 600});
    auto* cg = group->gameObject()->AddComponent<CanvasGroup>();
    Button* hidden = ui.MakeButton("Above", {0, 0}, {300, 100}, above, group);

    cg->SetAlpha(0.0f);
    EXPECT_FALSE(hidden->IsInteractable());
    ui.Tap({540, 960});
    EXPECT_EQ(above, 0);
    EXPECT_EQ(below, 1);

    cg->SetAlpha(0.01f);
    EXPECT_TRUE(hidden->IsInteractable());
    ui.Tap({540, 960});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);

    cg->SetAlpha(0.0f);
    Button* own = ui.MakeButton("Blocker", {0, 0}, {600, 600}, blocker, group);
    auto* ownGroup = own->gameObject()->AddComponent<CanvasGroup>();
    ownGroup->SetIgnoreParentGroups(true);
    ui.Tap({540, 960});
    EXPECT_EQ(blocker, 1);
    EXPECT_EQ(below, 1);
}

// Controls keep the groups above them between frames: groups that come, go or are left behind by
// a move must change what the control allows and the tint it shows at once.
TEST(EventSystemTest, AControlFollowsTheGroupsAboveItAsTheyComeGoAndMove) {
    UIFixture ui;
    int clicks = 0;
    RectTransform* panel = ui.Element("Panel", {}, {600, 600});
    RectTransform* other = ui.Element("Other", {}, {600, 600});
    Button* b = ui.MakeButton("B", {0, 0}, {300, 100}, clicks, panel);
    const Color disabled = b->colors().disabledColor * b->colors().colorMultiplier;
    EXPECT_TRUE(b->IsInteractable());

    auto* locked = panel->gameObject()->AddComponent<CanvasGroup>();
    locked->SetInteractable(false);
    EXPECT_FALSE(b->IsInteractable());
    ui.Frame();
    EXPECT_EQ(b->targetGraphic()->tint(), disabled);

    GetRectTransform(b)->SetParent(other);
    EXPECT_TRUE(b->IsInteractable());
    GetRectTransform(b)->SetParent(panel);
    EXPECT_FALSE(b->IsInteractable());

    ui.world.Destroy(locked);
    ui.world.FlushDestroyed();  // the group is freed: nothing may still point at it
    EXPECT_TRUE(b->IsInteractable());

    auto* hidden = ui.canvasObject->AddComponent<CanvasGroup>();
    hidden->SetAlpha(0.0f);
    EXPECT_FALSE(b->IsInteractable());
    auto* own = b->gameObject()->AddComponent<CanvasGroup>();
    own->SetIgnoreParentGroups(true);
    EXPECT_TRUE(b->IsInteractable());
    own->SetEnabled(false);
    EXPECT_FALSE(b->IsInteractable());

    ui.world.Destroy(panel->gameObject());
    ui.world.FlushDestroyed();
    Button* again = ui.MakeButton("Again", {0, 0}, {300, 100}, clicks, other);
    EXPECT_FALSE(again->IsInteractable());  // still under the invisible canvas group
    hidden->SetAlpha(1.0f);
    EXPECT_TRUE(again->IsInteractable());
}

// A control applies its tint again only when something it depends on changed; every such change
// made between frames, from outside the control, must show at the next frame.
TEST(EventSystemTest, TheTintFollowsEveryChangeMadeFromOutside) {
    UIFixture ui;
    int clicks = 0;
    RectTransform* panel = ui.Element("Panel", {}, {600, 600});
    Button* b = ui.MakeButton("B", {0, 0}, {300, 100}, clicks, panel);
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    auto* own = b->gameObject()->AddComponent<CanvasGroup>();
    Graphic* image = b->targetGraphic();
    const ColorBlock colors = b->colors();
    const Color normal = colors.normalColor * colors.colorMultiplier;
    const Color disabled = colors.disabledColor * colors.colorMultiplier;
    ColorBlock green = colors;
    green.normalColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    struct Step {
        const char* change;
        std::function<void()> make;
        Color tint;
    };
    const std::vector<Step> steps = {
        {"nothing", [] {}, normal},
        {"a group above locks", [&] { group->SetInteractable(false); }, disabled},
        {"it unlocks", [&] { group->SetInteractable(true); }, normal},
        {"it fades out", [&] { group->SetAlpha(0.0f); }, disabled},
        {"it shows a little", [&] { group->SetAlpha(0.25f); }, normal},
        {"it locks again", [&] { group->SetInteractable(false); }, disabled},
        {"the own group ignores it", [&] { own->SetIgnoreParentGroups(true); }, normal},
        {"the own group is switched off", [&] { own->SetEnabled(false); }, disabled},
        {"the locked group is switched off", [&] { group->SetEnabled(false); }, normal},
        {"someone else tints the graphic", [&] { image->CrossFadeColor(Color(1, 0, 0, 1)); }, normal},
        {"new colours", [&] { b->SetColors(green); }, green.normalColor},
        {"no tint any more",
         [&] {
             b->SetTransition(Selectable::Transition::None);
             image->CrossFadeColor(normal);
         },
         normal},
        {"a tint again", [&] { b->SetTransition(Selectable::Transition::ColorTint); }, green.normalColor},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        ui.Frame();
        EXPECT_EQ(image->tint(), step.tint);
        ui.Frame();
        EXPECT_EQ(image->tint(), step.tint);
    }
}

// A mask lets taps reach what is under it only inside its rectangle; switched off, it clips nothing.
TEST(EventSystemTest, AMaskTakesTheTapsOutsideItsRectangle) {
    UIFixture ui;
    int clicks = 0;
    RectTransform* view = ui.Element("View", {}, {400, 200});
    auto* mask = view->gameObject()->AddComponent<RectMask2D>();
    // A tall button sticking out above and below the view.
    Button* b = ui.MakeButton("Tall", {0, 0}, {300, 800}, clicks, view);
    const Vector2 centre = GetRectTransform(b)->screenCenter();
    const Vector2 outside = centre + Vector2(0, 300);
    EXPECT_EQ(ui.world.GetService<UISystem>().Raycast(outside), nullptr);
    ui.Tap(outside);
    EXPECT_EQ(clicks, 0);
    ui.Tap(centre);
    EXPECT_EQ(clicks, 1);
    mask->SetEnabled(false);
    ui.Tap(outside);
    EXPECT_EQ(clicks, 2);
}

// A panel slid off the screen cannot be touched there.
TEST(EventSystemTest, NothingOffTheScreenTakesATap) {
    UIFixture ui;
    int clicks = 0;
    Button* b = ui.MakeButton("SlidAway", {0, -1400}, {300, 100}, clicks);
    const Vector2 at = GetRectTransform(b)->screenCenter();
    ASSERT_LT(at.y, 0.0f);
    EXPECT_EQ(ui.world.GetService<UISystem>().Raycast(at), nullptr);
    ui.Tap(at);
    EXPECT_EQ(clicks, 0);
}

TEST(EventSystemTest, DisabledDispatcherIgnoresTaps) {
    UIFixture ui;
    int clicks = 0;
    ui.MakeButton("B", {0, 0}, {300, 100}, clicks);
    ui.eventSystem->SetEnabled(false);
    ui.Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EventSystem::current(), nullptr);
    ui.eventSystem->SetEnabled(true);
    ui.Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

// A listener that switches input off (a popup's collect button) does so safely, and the press is
// over: the next tap is ignored until input comes back.
TEST(EventSystemTest, ListenerMaySwitchInputOff) {
    UIFixture ui;
    int clicks = 0;
    Button* b = ui.MakeButton("Collect", {0, 0}, {300, 100}, clicks);
    b->onClick.AddListener(&ui, [&] { ui.eventSystem->SetEnabled(false); });
    ui.Tap({540, 960});
    ui.Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->isPointerDown());
}

TEST(EventSystemTest, PointerOverUIForATouchThatBeganThisFrame) {
    UIFixture ui;
    int clicks = 0;
    ui.MakeButton("B", {0, 0}, {300, 100}, clicks);

    ui.world.input().QueueTouch(3, TouchPhase::Began, {540, 960});
    ui.Frame();
    EXPECT_TRUE(ui.eventSystem->IsPointerOverGameObject(3));
    ui.world.input().QueueTouch(3, TouchPhase::Ended, {540, 960});
    ui.Frame();

    ui.world.input().QueueTouch(0, TouchPhase::Began, {100, 1800});  // empty canvas
    ui.Frame();
    EXPECT_FALSE(ui.eventSystem->IsPointerOverGameObject(0));
    EXPECT_FALSE(ui.eventSystem->IsPointerOverGameObject(7));  // no such finger
}

TEST(EventSystemTest, PressThatLeavesTheButtonIsNoClick) {
    UIFixture ui;
    int clicks = 0;
    ui.MakeButton("B", {0, 0}, {300, 100}, clicks);
    ui.world.input().QueuePointerDown({540, 960}, true);
    ui.Frame();
    ui.world.input().QueuePointerMove({540, 1500});
    ui.Frame();
    ui.world.input().QueuePointerUp({540, 1500});
    ui.Frame();
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// A press-and-hold control hears down, up, enter and exit; submit reaches the selected button.
class HoldButton : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    std::string events;
    void OnPointerDown(PointerEventData&) override { events += "down "; }
    void OnPointerUp(PointerEventData&) override { events += "up "; }
    void OnPointerEnter(PointerEventData&) override { events += "enter "; }
    void OnPointerExit(PointerEventData&) override { events += "exit "; }
};

TEST(EventSystemTest, HandlersHearThePointerThroughTheirChildren) {
    UIFixture ui;
    RectTransform* holder = ui.Element("Hold", {}, {300, 300});
    auto* hold = holder->gameObject()->AddComponent<HoldButton>();
    ui.Element("Icon", {}, {100, 100}, holder)->gameObject()->AddComponent<Image>();  // no handler of its own
    InputState& in = ui.world.input();
    in.QueuePointerDown({540, 960}, true);
    ui.Frame();
    EXPECT_EQ(hold->events, "enter down ");
    ui.Frame();
    in.QueuePointerUp({540, 960});
    ui.Frame();
    EXPECT_EQ(hold->events, "enter down up exit ");
}

TEST(EventSystemTest, ReturnSubmitsTheSelectedButton) {
    UIFixture ui;
    int clicks = 0;
    Button* b = ui.MakeButton("B", {0, 0}, {300, 100}, clicks);
    ui.eventSystem->SetSelectedGameObject(b->gameObject());
    ui.world.input().QueueKeyDown("return");
    ui.Frame();
    EXPECT_EQ(clicks, 1);
}

TEST(EventSystemTest, PressedButtonShowsItsPressedTint) {
    UIFixture ui;
    int clicks = 0;
    Button* b = ui.MakeButton("B", {0, 0}, {300, 100}, clicks);
    const Image* image = b->GetComponent<Image>();
    ui.world.input().QueuePointerDown({540, 960}, true);
    ui.Frame();
    EXPECT_EQ(b->currentState(), Selectable::State::Pressed);
    EXPECT_EQ(image->tint(), b->colors().pressedColor);
    ui.world.input().QueuePointerUp({540, 960});
    ui.Frame();
    EXPECT_EQ(image->tint(), b->colors().normalColor);
    b->SetInteractable(false);
    EXPECT_EQ(image->tint(), b->colors().disabledColor);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// After a finger lifts, nothing is left hovered or "over the UI" where it lifted; a mouse that is
// not a finger does hover.
TEST(EventSystemTest, NothingStaysHoveredWhereAFingerLifted) {
    UIFixture ui;
    int clicks = 0;
    Button* b = ui.MakeButton("B", {0, 0}, {300, 100}, clicks);
    ui.Tap({540, 960});
    ui.Frame();
    EXPECT_EQ(b->currentState(), Selectable::State::Normal);
    EXPECT_FALSE(ui.eventSystem->IsPointerOverGameObject(0));
    EXPECT_FALSE(ui.eventSystem->IsPointerOverGameObject(-1));

    ui.world.input().QueuePointerDown({540, 960}, false);
    ui.Frame();
    ui.world.input().QueuePointerUp({540, 960});
    ui.Frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(b->currentState(), Selectable::State::Highlighted);
    EXPECT_TRUE(ui.eventSystem->IsPointerOverGameObject(-1));
}

}  // namespace
}  // namespace engine::test
