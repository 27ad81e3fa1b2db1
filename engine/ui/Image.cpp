/*
 * Gives an image the size of the sprite it shows, one axis at a time; without a sprite or
 * rectangle nothing changes.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
    const Sprite& s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    rt->SetSizeWithCurrentAnchors(0, s.rect.width);
    rt->SetSizeWithCurrentAnchors(1, s.rect.height);
}

}  // namespace engine
