#pragma once
// The kinds of component the engine's own walks look for: drawing (graphics, images, texts), taps
// (canvas groups, masks, the pointer-event handlers) and grouping. A component's kinds are stored
// when it is attached, so a walk reads a bit where it would otherwise ask the type system. A class
// takes a kind by deriving from its tag, and its subclasses keep it:
//   class Image : public Graphic, public ComponentKindTag<ComponentKind::Image> { ... };
#include <cstdint>

namespace engine {

enum class ComponentKind : uint8_t {
    Graphic,
    Image,
    Text,
    CanvasGroup,
    RectMask2D,
    PointerEnterHandler,
    PointerExitHandler,
    PointerDownHandler,
    PointerUpHandler,
    PointerClickHandler,
    InitializePotentialDragHandler,
    BeginDragHandler,
    DragHandler,
    EndDragHandler,
    SubmitHandler,
    Count
};
static_assert(static_cast<unsigned>(ComponentKind::Count) <= 16, "kinds are bits of a uint16_t");

template <ComponentKind K>
struct ComponentKindTag {
    static constexpr ComponentKind kind = K;
};

}  // namespace engine
