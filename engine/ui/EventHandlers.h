#pragma once
// What the UI input dispatcher tells the components that want pointer events. A component takes an
// event by deriving from its handler interface; the dispatcher gives each event to the first object,
// from the element under the pointer up through its parents, that has an active, enabled component
// with that handler (so a tap on a button's label reaches the button). The handlers a component has
// are stored when it is attached (ComponentKind.h), so objects without one are passed over.
//
//   class QVNButtons : public Component, public IPointerDownHandler, public IPointerUpHandler {
//       void OnPointerDown(PointerEventData&) override;
//       void OnPointerUp(PointerEventData&) override;
//   };
#include "engine/core/Vector2.h"
#include "engine/scene/ComponentKind.h"
#include "engine/scene/Object.h"

namespace engine {

class EventSystem;
class GameObject;

struct BaseEventData {
    EventSystem* eventSystem = nullptr;
    bool used = false;
    void Use() { used = true; }
};

// One pointer: the mouse (id -1) or a touch (its finger id).
struct PointerEventData : BaseEventData {
    int pointerId = -1;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Ref<GameObject> pointerCurrentRaycast;  // topmost element under the pointer that catches taps
    Ref<GameObject> pointerEnter;           // the element the pointer is over (for enter/exit)
    Ref<GameObject> pointerPress;           // the object that took the press
    Ref<GameObject> rawPointerPress;        // the element the press began on
    Ref<GameObject> pointerDrag;            // the object that takes drags
    bool eligibleForClick = false;
    bool dragging = false;
    bool pressed = false;
    bool useDragThreshold = true;
};

class IPointerEnterHandler : public ComponentKindTag<ComponentKind::PointerEnterHandler> {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler : public ComponentKindTag<ComponentKind::PointerExitHandler> {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler : public ComponentKindTag<ComponentKind::PointerDownHandler> {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler : public ComponentKindTag<ComponentKind::PointerUpHandler> {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
// Down and up on the same object.
class IPointerClickHandler : public ComponentKindTag<ComponentKind::PointerClickHandler> {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler
    : public ComponentKindTag<ComponentKind::InitializePotentialDragHandler> {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler : public ComponentKindTag<ComponentKind::BeginDragHandler> {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler : public ComponentKindTag<ComponentKind::DragHandler> {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler : public ComponentKindTag<ComponentKind::EndDragHandler> {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
// The selected control was activated from the keyboard ("return").
class ISubmitHandler : public ComponentKindTag<ComponentKind::SubmitHandler> {
  public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& data) = 0;
};

}  // namespace engine
