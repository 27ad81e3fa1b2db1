/*
 * Turns each frame's touches or mouse state into handler calls, remembering for each pointer what
 * it hovers, pressed and may drag. Process runs Dispatch, which takes a pointer through the
 * raycast, then ProcessPress, ProcessMove and ProcessDrag; these find their targets with the
 * templates at the top. A handler can disable the system halfway, so Dispatch checks for that
 * between steps, and the pointers are cleared only once it has returned.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// Runs `fn` on every active, enabled component of `go` that has handler H; true when one did.
template <typename H, typename F>
bool Execute(GameObject* go, F fn) {
    if (!go || !go->MayHave(H::kind)) return false;
    bool handled = false;
    // By index: a handler may add components.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (!c->Is(H::kind) || !c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<H*>(c);  // the interface is a side base: found by its kind, then cast
        if (!h) continue;
        fn(*h);
        handled = true;
    }
    return handled;
}

// Applies the same kind and enabled tests as Execute, so a target chosen here is one Execute will
// try. `go` must not be null.
template <typename H>
bool HasHandler(const GameObject* go) {
    if (!go->MayHave(H::kind)) return false;
    for (const auto& c : go->components())
        if (c->Is(H::kind) && c->isActiveAndEnabled()) return true;
    return false;
}

// The first object from `go` up through its parents with handler H.
template <typename H>
GameObject* GetEventHandler(GameObject* go) {
    // A disabled handler does not hold an event back: the search goes on to the parents.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (HasHandler<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Runs the handlers on one object only, and returns it so that a press can be remembered; null
// when nobody takes the event.
template <typename H, typename F>
GameObject* ExecuteHierarchy(GameObject* go, F fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
}

bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// Exit for what the pointer left, enter for what it reached, stopping at the shared parent.
void HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
    GameObject* old = data.pointerEnter.get();
    if (old == newEnter) return;
    // Moving from a label in button A to button B, both under one panel, exits the label and A,
    // then enters B; the panel hears nothing. With a null newEnter there is no shared parent, so
    // exits run up to the root.
    GameObject* common = nullptr;
    for (Transform* t = old ? old->transform() : nullptr; t && newEnter; t = t->parent())
        if (IsAncestorOrSelf(t->gameObject(), newEnter)) {
            common = t->gameObject();
            break;
        }
    for (Transform* t = old ? old->transform() : nullptr; t && t->gameObject() != common; t = t->parent())
        Execute<IPointerExitHandler>(t->gameObject(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    // Set between the two passes: exit handlers still see the old element in pointerEnter, enter
    // handlers the new one. Both passes run from the inner object outwards.
    data.pointerEnter = newEnter;
    for (Transform* t = newEnter ? newEnter->transform() : nullptr; t && t->gameObject() != common;
         t = t->parent())
        Execute<IPointerEnterHandler>(t->gameObject(),
                                      [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

}  // namespace

// Null when there is no current world or it has no UI system.
EventSystem* EventSystem::current() {
    World* w = World::Current();
    if (!w) return nullptr;
    UISystem* ui = w->FindService<UISystem>();
    return ui ? ui->currentEventSystem() : nullptr;
}

GameObject* EventSystem::RaycastTopmost(World& world, const Vector2& screenPoint) {
    return world.GetService<UISystem>().Raycast(screenPoint);
}

void EventSystem::OnEnable() {
    world().GetService<UISystem>().Register(this);
}

void EventSystem::OnDisable() {
    if (UISystem* ui = world().FindService<UISystem>()) ui->Unregister(this);
    // A listener that switches input off runs inside Process; the pointers go when it returns.
    if (!processing_) ClearPointers();
}

void EventSystem::ClearPointers() {
    // Nothing stays pressed or hovered while input is off.
    for (size_t i = 0; i < pointers_.size(); ++i) {
        PointerEventData& data = pointers_[i];
        // Emptied first, so the up and exit handlers below see nothing under the pointer.
        data.pointerCurrentRaycast.reset();
        ReleasePointer(data);
        HandleEnterExit(data, nullptr);
    }
    pointers_.clear();
}

// Answers from the raycast stored by the last Dispatch, not a fresh one; false for a pointer that
// has no entry.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (!isActiveAndEnabled()) return false;
    for (const PointerEventData& data : pointers_)
        if (data.pointerId == pointerId) return data.pointerCurrentRaycast.get() != nullptr;
    return false;
}

PointerEventData& EventSystem::PointerData(int id) {
    for (PointerEventData& data : pointers_)
        if (data.pointerId == id) return data;
    pointers_.emplace_back();
    pointers_.back().pointerId = id;
    pointers_.back().eventSystem = this;
    return pointers_.back();
}

// OnDisable leaves the pointers alone while the flag is set, because Dispatch still holds
// references into them; the check after it does the postponed clearing.
void EventSystem::Process() {
    processing_ = true;
    Dispatch();
    processing_ = false;
    if (!isActiveAndEnabled()) ClearPointers();
}

void EventSystem::Dispatch() {
    const InputState& input = world().input();
    UISystem& ui = world().GetService<UISystem>();

    // Touches win: while there is one, the mouse is not read.
    if (input.touchCount() > 0) {
        touchMode_ = true;
        // Pointers whose touch has gone (or the mouse) are released first.
        for (size_t i = 0; i < pointers_.size();) {
            const int id = pointers_[i].pointerId;
            const bool live = std::any_of(input.touches().begin(), input.touches().end(),
                                          [id](const Touch& t) { return t.fingerId == id; });
            if (live) {
                ++i;
                continue;
            }
            ReleasePointer(pointers_[i]);
            HandleEnterExit(pointers_[i], nullptr);
            // The next entry slides into place i, so i is not moved on.
            pointers_.erase(pointers_.begin() + static_cast<long>(i));
        }
        for (size_t i = 0; i < input.touches().size(); ++i) {
            const Touch touch = input.touches()[i];
            PointerEventData& data = PointerData(touch.fingerId);
            const bool pressed = touch.phase == TouchPhase::Began;
            const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
            // Taken before position is overwritten. From (100, 200) to (110, 195) gives (10, -5);
            // a touch that just began has no earlier position to measure from, so it gets zero.
            data.delta = pressed ? Vector2::zero() : touch.position - data.position;
            data.position = touch.position;
            data.pointerCurrentRaycast = ui.Raycast(touch.position);
            if (!isActiveAndEnabled()) return;  // a handler switched input off
            ProcessPress(data, pressed, released);
            if (!isActiveAndEnabled()) return;
            if (!released) {
                ProcessMove(data);
                ProcessDrag(data);
            } else {
                // A lifted finger hovers nothing. Its entry stays until a later Dispatch finds the
                // touch gone; the press is already forgotten by then, so no second up is sent.
                HandleEnterExit(data, nullptr);
            }
            if (!isActiveAndEnabled()) return;
        }
    } else {
        // With no touches left, every finger entry is released, which sends up and end-drag but no
        // click.
        for (size_t i = 0; i < pointers_.size();) {
            if (pointers_[i].pointerId == -1) {
                ++i;
                continue;
            }
            ReleasePointer(pointers_[i]);
            HandleEnterExit(pointers_[i], nullptr);
            pointers_.erase(pointers_.begin() + static_cast<long>(i));
        }
        const bool pressed = input.GetMouseButtonDown(0);
        // After touch input the mouse stays ignored until its button goes down, so a resting
        // cursor does not hover anything.
        if (!touchMode_ || pressed) {
            touchMode_ = false;
            PointerEventData& data = PointerData(-1);
            const Vector2 position = input.mousePosition();
            const bool released = input.GetMouseButtonUp(0);
            data.delta = position - data.position;
            data.position = position;
            data.pointerCurrentRaycast = ui.Raycast(position);
            ProcessPress(data, pressed, released);
            if (!isActiveAndEnabled()) return;
            // Unlike a finger, the mouse goes on hovering after a release. ProcessDrag then does
            // nothing, as the release has cleared the drag.
            ProcessMove(data);
            ProcessDrag(data);
            if (!isActiveAndEnabled()) return;
        }
    }

    if (input.GetKeyDown("return")) {
        // The selection is what the last press landed on. If it has no submit handler, the nearest
        // parent with one gets the event.
        if (GameObject* target = selected_.get()) {
            BaseEventData data;
            data.eventSystem = this;
            ExecuteHierarchy<ISubmitHandler>(target, [&](ISubmitHandler& h) { h.OnSubmit(data); });
        }
    }
}

// Both flags can be set in one frame; the blocks then run in order, giving down, up and click at
// once.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released) {
    GameObject* current = data.pointerCurrentRaycast.get();
    if (pressed) {
        data.eligibleForClick = true;
        data.dragging = false;
        data.pressed = true;
        // Set before the handlers run, so OnInitializePotentialDrag can turn it off for this
        // press.
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        HandleEnterExit(data, current);
        GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
            current, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        // An object that takes clicks but not downs must still count as pressed, or its click
        // would fail the test on release.
        if (!press) press = GetEventHandler<IPointerClickHandler>(current);
        data.pointerPress = press;
        data.rawPointerPress = current;
        // A press that no handler takes clears the selection.
        selected_ = press;
        // Looked up apart from the press: for a button inside a draggable list, the button takes
        // the press and the list the drag.
        data.pointerDrag = GetEventHandler<IDragHandler>(current);
        if (GameObject* drag = data.pointerDrag.get())
            Execute<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
    if (released) {
        GameObject* press = data.pointerPress.get();
        GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(current);
        // Decided before OnPointerUp runs, so what that handler changes cannot alter it. Pressing
        // a button's label and releasing on its background still clicks, as both lead to the
        // button; releasing on another button does not.
        const bool click = press && press == clickTarget && data.eligibleForClick;
        if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        if (click)
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        // Comes after the click, so up and click handlers can still read pointerPress.
        EndDragAndForgetPress(data);
    }
}

void EventSystem::ProcessMove(PointerEventData& data) {
    HandleEnterExit(data, data.pointerCurrentRaycast.get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.get();
    if (!drag || !data.pressed) return;
    if (!data.dragging) {
        // Compared as squares: with a threshold of 10, a move of (6, 7) gives 85 < 100 and waits,
        // while (6, 8) gives 100 and begins. With useDragThreshold off, the drag begins on the
        // press frame, even without movement.
        const float threshold = static_cast<float>(dragThreshold_);
        if (data.useDragThreshold &&
            (data.position - data.pressPosition).sqrMagnitude() < threshold * threshold)
            return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // A press that turned into a drag is no longer a tap.
    if (GameObject* press = data.pointerPress.get(); press && press != drag) {
        // The pressed object gets its up now and is forgotten, so the real release sends it
        // nothing more. An object that takes both press and drag keeps its press and can still be
        // clicked.
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress.reset();
        data.rawPointerPress.reset();
    }
    // A pointer held still sends no OnDrag, but the drag stays on.
    if (data.delta.sqrMagnitude() > 0.0f)
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

// For a pointer that vanished or was cut off: the pressed object gets its up, never a click.
void EventSystem::ReleasePointer(PointerEventData& data) {
    if (GameObject* press = data.pointerPress.get())
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    EndDragAndForgetPress(data);
}

// OnEndDrag goes only to a drag that really began, not to one still below the threshold. The
// fields are cleared after it, so the handler can read them and a repeated call sends nothing.
void EventSystem::EndDragAndForgetPress(PointerEventData& data) {
    if (GameObject* drag = data.pointerDrag.get(); drag && data.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.eligibleForClick = false;
    data.pointerPress.reset();
    data.rawPointerPress.reset();
    data.pointerDrag.reset();
    data.dragging = false;
    data.pressed = false;
}

}  // namespace engine
