#pragma once
// Base of the UI elements that draw (Image, Text): a colour, whether the element catches taps (on by
// default; a label on a button passes its taps to the button), and a tint that controls lay over
// the colour (a button's pressed shade) without changing it.
// A disabled graphic neither draws nor catches taps.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component, public ComponentKindTag<ComponentKind::Graphic> {
  public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // Keeps the colour and sets its alpha.
    void SetAlpha(float a) { color_.a = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // Multiplied with color() when drawn; set by controls (Selectable) for their transitions.
    const Color& tint() const { return tint_; }
    void CrossFadeColor(const Color& tint) { tint_ = tint; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Whether a screen point hits this graphic for taps (its rectangle; text hits its rectangle).
    virtual bool Raycast(const Vector2& screenPoint) const;

  private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace engine
