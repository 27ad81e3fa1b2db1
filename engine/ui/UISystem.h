#pragma once
// The UI service of a world: it knows the enabled canvases, dispatchers and GUI behaviours, keeps
// the canvases fitted to the screen and their grids laid out, and runs the dispatcher.
//
// In the frame (see World.h): in the Input phase, canvases and layouts are brought up to date and
// then the enabled EventSystem dispatches the frame's taps, so every Update sees their effects; in
// the AfterFrame phase the layouts are updated again. Drawing collects the canvases through
// BuildUIDrawList (UIDrawList.h). Made on first use: world.GetService<UISystem>().
//
// A pass costs what changed since the last one: rectangles are cached (RectTransform.h) and
// setters place what they change at once, so the pass only places elements moved from outside (a
// tween), new elements, new parents and canvases that just appeared, refits canvases to the
// screen, and lays out the grids whose children or settings changed. Inactive trees cost nothing.
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/scene/PhaseHook.h"
#include "engine/scene/World.h"
#include "engine/ui/GUI.h"

namespace engine {

class Canvas;
class ContentSizeFitter;
class EventSystem;
class GridLayoutGroup;
class GUIBehaviour;
class RectTransform;

class UISystem : public Service {
  public:
    explicit UISystem(World& world);
    ~UISystem() override;

    // Screen size, canvas scale, anchors and layout groups, now.
    void UpdateCanvases();
    // Root canvases in drawing order (sorting order, then enable order).
    const std::vector<Canvas*>& canvases() const { return sortedCanvases_; }
    EventSystem* currentEventSystem() const;

    // The topmost element catching taps at a screen point (screen-space canvases only); nothing
    // for a point off the screen.
    GameObject* Raycast(const Vector2& screenPoint) const;

    // The immediate-mode pass: runs every enabled OnGUI and keeps the labels they drew.
    void RunGUIPass();
    const std::vector<GUILabel>& guiLabels() const { return guiLabels_; }

    // Registration by the components themselves.
    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void Register(EventSystem* e);
    void Unregister(EventSystem* e);
    void Register(GUIBehaviour* g);
    void Unregister(GUIBehaviour* g);
    void Register(GridLayoutGroup* g);
    void Unregister(GridLayoutGroup* g);
    void Register(ContentSizeFitter* f);
    void Unregister(ContentSizeFitter* f);
    void AddGUILabel(const Rect& position, std::string_view text, const GUIStyle& style);
    bool inGUIPass() const { return inGUIPass_; }
    // An element for the next pass to place (RectTransform calls it).
    void QueueSync(RectTransform& rt);

  private:
    void SortCanvases();
    bool IsRootCanvas(const Canvas* c) const;
    bool UnderRootCanvas(const RectTransform& rt) const;
    void SyncQueued();

    World& world_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sortedCanvases_;
    std::vector<EventSystem*> eventSystems_;
    std::vector<GUIBehaviour*> guiBehaviours_;
    std::vector<GridLayoutGroup*> grids_;
    std::vector<ContentSizeFitter*> fitters_;
    std::vector<GUILabel> guiLabels_;
    std::vector<Ref<RectTransform>> syncQueue_;
    std::vector<Ref<Canvas>> placedRoots_;  // root canvases whose whole tree has been placed
    bool inGUIPass_ = false;
    PhaseHook inputHook_;
    PhaseHook afterFrameHook_;
};

}  // namespace engine
