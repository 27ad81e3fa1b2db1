#pragma once
// The UI input dispatcher. Each frame, right after input is read, it sends the pointer and touch
// events of the frame to the UI: a press goes to the topmost element under the pointer that catches
// taps (canvas groups honoured), and a button's listeners run when the pointer goes down and up on
// it. While the dispatcher is disabled (or absent) no element receives anything - popups and camera
// moves switch it off to block the UI.
//
// Touches are dispatched by finger id; the mouse, when no touch is down, as pointer -1. The primary
// pointer of a phone-style window is also touch finger 0; after such a press the mouse does not
// hover (a finger that lifted is gone) until it is pressed as a mouse.
//
//   if (EventSystem* es = EventSystem::current(); es && es->IsPointerOverGameObject(touch.fingerId)) ...
//   GameManager::SharedInstance()->_EventSystem->SetEnabled(false);
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class World;

class EventSystem : public Component {
  public:
    // The enabled dispatcher of the current world (the last one enabled), or nullptr.
    static EventSystem* current();

    // Whether the pointer (finger id, or -1 for the mouse) was over an element that catches taps the
    // last time the dispatcher looked, that is this frame for a touch that began this frame. False
    // for pointers the dispatcher does not know and while it is disabled.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // Pixels a press must move before it becomes a drag (and stops being a tap).
    int pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int px) { dragThreshold_ = px; }

    // The control that "return" submits.
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go) { selected_ = go; }

    // The topmost element that catches taps at this screen point, or nullptr. Ignores the enabled
    // flag, so tools and tests can ask.
    static GameObject* RaycastTopmost(World& world, const Vector2& screenPoint);

    void OnEnable() override;
    void OnDisable() override;

    // Dispatches this frame's input; the UI system calls it at the start of the frame.
    void Process();

  private:
    void Dispatch();
    PointerEventData& PointerData(int id);
    void ProcessPress(PointerEventData& data, bool pressed, bool released);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void ReleasePointer(PointerEventData& data);
    // Ends a drag in progress and clears what the pointer pressed.
    void EndDragAndForgetPress(PointerEventData& data);
    void ClearPointers();

    std::vector<PointerEventData> pointers_;
    Ref<GameObject> selected_;
    int dragThreshold_ = 10;
    bool processing_ = false;
    // The last press came from a touch: the mouse position is where that finger lifted, not a
    // hovering pointer, until the mouse itself is pressed.
    bool touchMode_ = false;
};

}  // namespace engine
