// A click in the window reaches the UI as a phone's tap does: over a button it is "over the UI", on
// empty canvas it is not.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Window.h"

using namespace engine;

// Opens a hidden window, builds a canvas with one button and sends simulated mouse presses through
// the window's event queue into the world's input. A world tick then lets the event system see
// them. The test compares what the event system says under the pointer with how often the button's
// listener ran, and skips where no window can be opened.
TEST(WindowUiClick, AClickOnAButtonIsOverTheUiAndOnEmptyCanvasIsNot) {
    Window window;
    WindowSettings s;
    s.hidden = true;
    s.vsync = false;
    std::string error;
    if (!window.Open(s, error)) GTEST_SKIP() << "no window: " << error;
    const Rect game = window.gameRect();

    World world;
    world.MakeCurrent();
    world.input().SetScreenSize(static_cast<int>(game.width), static_cast<int>(game.height));
    GameObject* canvasObject = world.CreateGameObject<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    GameObject* buttonObject = world.CreateGameObject<RectTransform>("Collect", canvasObject->transform());
    auto* rt = static_cast<RectTransform*>(buttonObject->transform());
    rt->SetSizeDelta({300, 100});
    buttonObject->AddComponent<Image>();
    int clicks = 0;
    buttonObject->AddComponent<Button>()->onClick.AddListener(&clicks, [&clicks] { ++clicks; });
    // No tick has run yet, so the canvases are brought up to date before the button's centre is
    // read.
    Canvas::ForceUpdateCanvases();

    // The button's centre in window points (origin top-left).
    const Vector2 centre = rt->screenCenter();
    // The UI measures y upwards and the window downwards, so y is flipped within the game's
    // rectangle: at height 960 and game.y 0, a centre at y 500 becomes 460.
    const Vector2 onButton(game.x + centre.x, game.height - centre.y + game.y);
    const Vector2 emptyCanvas(onButton.x, onButton.y - 200);

    // Press and release get a tick apiece, so that the UI sees both states. The answer is taken
    // between them, while the button is still held.
    auto click = [&](Vector2 at) {
        window.SimulateMouseButton(at, true);
        window.PollEvents(world.input());
        world.Tick(1.0f / 60.0f);
        const bool over = EventSystem::current()->IsPointerOverGameObject(0);
        window.SimulateMouseButton(at, false);
        window.PollEvents(world.input());
        world.Tick(1.0f / 60.0f);
        return over;
    };
    EXPECT_TRUE(click(onButton));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(click(emptyCanvas));
    // The counter runs on across both clicks, so staying at 1 means the second one reached no
    // button.
    EXPECT_EQ(clicks, 1);
}
