#pragma once
// The root of a UI tree. Elements under a canvas are drawn in hierarchy order (a later sibling over
// an earlier one, children over their parent); canvases are drawn by sortingOrder, then in the order
// they were enabled. A screen-space overlay canvas covers the screen and is drawn over the 3D view;
// its rectangle is the screen size divided by its scale factor (see CanvasScaler). A world-space
// canvas is placed in the 3D world by its own transform and is drawn with the camera, but does not
// take taps.
//
//   GameObject* root = world.CreateGameObject<RectTransform>("Canvas");
//   root->AddComponent<Canvas>();
//   root->AddComponent<CanvasScaler>();   // reference 1080 x 1920
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasScaler;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
  public:
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m) { renderMode_ = m; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Canvas units to screen pixels; set by a CanvasScaler, else 1.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s) { scaleFactor_ = s > 0.0f ? s : 1.0f; }

    // The outermost canvas above (or this one). Nested canvases draw as part of their root.
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return rootCanvas() == this; }
    RectTransform* rectTransform() const;
    // The CanvasScaler on this object, if any.
    const CanvasScaler* scaler() const;

    // A viewport point (0..1 each way) in canvas units, centred on the canvas:
    // (x * W - W / 2, y * H - H / 2) for a canvas rectangle of W x H.
    Vector2 ViewportToCanvasPoint(const Vector2& viewport) const;
    // A screen pixel in canvas units, centred on the canvas.
    Vector2 ScreenToCanvasPoint(const Vector2& screen) const;

    // Brings every canvas of the current world up to date now: screen size, scale, anchors and
    // layout groups. The UI system also does this at the start and the end of every frame.
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;

  private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.0f;
    mutable const CanvasScaler* scaler_ = nullptr;
    mutable unsigned scalerSeen_ = ~0u;  // the object's componentsVersion when scaler_ was found
};

}  // namespace engine
