/*
 * Links a canvas to the UI system while it is enabled, finds its root and scaler, and converts
 * viewport and screen points to units centred on its rectangle.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Climbs to the very top without stopping at the first match, so the last enabled canvas met is
// the outermost.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

RectTransform* Canvas::rectTransform() const {
    return GetRectTransform(gameObject());
}

const CanvasScaler* Canvas::scaler() const {
    // Looks the scaler up again only when the object's components have changed; a missing scaler
    // is remembered too.
    if (scalerSeen_ != gameObject()->componentsVersion()) {
        scaler_ = GetComponent<CanvasScaler>();
        scalerSeen_ = gameObject()->componentsVersion();
    }
    return scaler_;
}

Vector2 Canvas::ViewportToCanvasPoint(const Vector2& viewport) const {
    const RectTransform* rt = rectTransform();
    const Vector2 size = rt ? rt->rect().size() : Vector2::zero();
    // On a 1080 x 1920 canvas, (0.75, 0.5) gives (270, 0).
    return Vector2(viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f);
}

Vector2 Canvas::ScreenToCanvasPoint(const Vector2& screen) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return screen;
    Vector2 local;
    if (!rt->ScreenPointToLocalPoint(screen, local)) return Vector2::zero();
    const Rect r = rt->rect();
    // Subtracting the rectangle's centre makes the result independent of the pivot.
    return local - r.center();
}

void Canvas::ForceUpdateCanvases() {
    if (World* w = World::Current()) w->GetService<UISystem>().UpdateCanvases();
}

void Canvas::OnEnable() {
    world().GetService<UISystem>().Register(this);
}

void Canvas::OnDisable() {
    if (UISystem* ui = world().FindService<UISystem>()) ui->Unregister(this);
}

}  // namespace engine
