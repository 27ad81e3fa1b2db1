#pragma once
// A world with a scaled screen-space canvas and a dispatcher, and helpers to make elements and tap.
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

struct UIFixture {
    World world;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* eventSystem = nullptr;

    explicit UIFixture(int width = 1080, int height = 1920) {
        world.MakeCurrent();
        world.input().SetScreenSize(width, height);
        canvasObject = world.CreateGameObject<RectTransform>("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>();
        eventSystem = world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        Canvas::ForceUpdateCanvases();
    }

    RectTransform* canvasRect() const { return GetRectTransform(canvasObject); }

    // A UI element of `size` at `anchoredPosition` under `parent` (the canvas by default).
    RectTransform* Element(const std::string& name, Vector2 anchoredPosition, Vector2 size,
                           Transform* parent = nullptr) {
        GameObject* go =
            world.CreateGameObject<RectTransform>(name, parent ? parent : canvasObject->transform());
        RectTransform* rt = GetRectTransform(go);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(anchoredPosition);
        return rt;
    }

    Button* MakeButton(const std::string& name, Vector2 anchoredPosition, Vector2 size, int& clicks,
                       Transform* parent = nullptr) {
        RectTransform* rt = Element(name, anchoredPosition, size, parent);
        rt->gameObject()->AddComponent<Image>();
        Button* b = rt->gameObject()->AddComponent<Button>();
        b->onClick.AddListener(this, [&clicks] { ++clicks; });
        return b;
    }

    void Frame() { world.Tick(1.0f / 60.0f); }

    // A finger down at `p`, a frame, the finger up, a frame.
    void Tap(Vector2 p) {
        world.input().QueuePointerDown(p, true);
        Frame();
        world.input().QueuePointerUp(p);
        Frame();
    }
};

}  // namespace engine::test
