#pragma once
// A picture on the UI: a sprite (or a plain rectangle of its colour without one) stretched over the
// element's rectangle, tinted by its colour. The override sprite, when set, is shown instead of the
// sprite (a sound-off icon over the normal one). A Filled image shows only part of itself:
// fillAmount 0..1 of its width (Horizontal), height (Vertical) or angle (Radial360, from the top,
// clockwise by default) - a loading bar or a timer ring.
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic, public ComponentKindTag<ComponentKind::Image> {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(const Sprite& s) { sprite_ = s; }
    const Sprite& overrideSprite() const { return overrideSprite_; }
    // An empty sprite clears the override.
    void SetOverrideSprite(const Sprite& s) { overrideSprite_ = s; }
    // The sprite that shows: the override when set, else the sprite.
    const Sprite& activeSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }

    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // 0..1, clamped.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }
    // For Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
    // 2 top, 3 left.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    // Keep the sprite's proportions inside the rectangle (centred).
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    // Resizes the element to the sprite's pixel size.
    void SetNativeSize();

  private:
    Sprite sprite_;
    Sprite overrideSprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace engine
