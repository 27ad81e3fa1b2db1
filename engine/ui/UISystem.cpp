/*
 * Holds the UI components that register themselves and brings their layout up to date in two frame
 * phases. Registration fills lists of plain pointers, so a component must unregister before it
 * goes away. From the registered canvases SortCanvases derives the root list, which placing, hit
 * testing and drawing share. UpdateCanvases fits those roots to the screen, places queued
 * elements, then runs fitters and grids; Raycast reads the result and does not refresh it.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Removes each occurrence and keeps the order of the rest, which matters for lists whose order has
// a meaning. An absent item changes nothing.
template <typename T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// A tap asks every element from the top down: groups, masks and graphics are told by the kinds
// stored when they were attached, and objects without one are passed over.
bool GroupsAllow(const GameObject& go, bool parentAllows) {
    bool allow = parentAllows;
    if (!go.MayHave(ComponentKind::CanvasGroup)) return allow;
    for (const auto& c : go.components()) {
        if (!c->Is(ComponentKind::CanvasGroup)) continue;
        const auto& g = static_cast<const CanvasGroup&>(*c);
        if (!g.enabled()) continue;
        // Under a blocking parent, a group that catches taps stays blocked unless it ignores its
        // parents, in which case it allows them again. Several enabled groups are folded in
        // component order.
        allow = (g.ignoreParentGroups() ? true : allow) && g.catchesTaps();
    }
    return allow;
}

bool HasEnabledMask(const GameObject& go) {
    if (!go.MayHave(ComponentKind::RectMask2D)) return false;
    for (const auto& c : go.components())
        if (c->enabled() && c->Is(ComponentKind::RectMask2D)) return true;
    return false;
}

// Topmost element under `point` in this subtree: later children are over earlier ones, and
// children are over their parent.
GameObject* HitTest(Transform& t, const Vector2& point, bool parentAllows) {
    GameObject& go = *t.gameObject();
    if (!go.activeInHierarchy()) return nullptr;
    // A refusal does not end the search here: it is handed to the children, since a group further
    // down may ignore its parents.
    const bool allow = GroupsAllow(go, parentAllows);
    if (HasEnabledMask(go)) {
        const RectTransform* rt = GetRectTransform(&go);
        // A point outside the mask rules out the object and its whole subtree, so this comes
        // before the children are asked.
        if (rt && !rt->ContainsScreenPoint(point)) return nullptr;
    }
    const auto& children = t.children();
    // Counts down without wrapping the unsigned index: three children are visited as 2, 1, 0, and
    // none at all leaves the loop at once.
    for (size_t i = children.size(); i-- > 0;)
        if (GameObject* hit = HitTest(*children[i], point, allow)) return hit;
    if (!allow || !go.MayHave(ComponentKind::Graphic)) return nullptr;
    for (const auto& c : go.components()) {
        if (!c->Is(ComponentKind::Graphic)) continue;
        const auto& g = static_cast<const Graphic&>(*c);
        // One matching graphic is enough, and the answer is the object, not the component.
        if (g.enabled() && g.raycastTarget() && g.Raycast(point)) return &go;
    }
    return nullptr;
}

}  // namespace

UISystem::UISystem(World& world) : world_(world) {
    // Taps are dispatched after the update, against rectangles fitted to this frame's screen.
    // Without a registered dispatcher the update still runs.
    inputHook_.Add(world_, FramePhase::Input, [this] {
        UpdateCanvases();
        if (EventSystem* es = currentEventSystem()) es->Process();
    });
    afterFrameHook_.Add(world_, FramePhase::AfterFrame, [this] { UpdateCanvases(); });
}

UISystem::~UISystem() = default;

// Registering twice keeps the first position. The root list is rebuilt in either case, because a
// new canvas can turn canvases below it into nested ones.
void UISystem::Register(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
    SortCanvases();
}

// The rebuild also takes the pointer out of sortedCanvases_ at once, and canvases nested under
// this one may become roots.
void UISystem::Unregister(Canvas* c) {
    RemoveFrom(canvases_, c);
    SortCanvases();
}

// Unlike the other lists, registering again moves the dispatcher to the back, which makes it the
// current one.
void UISystem::Register(EventSystem* e) {
    RemoveFrom(eventSystems_, e);
    eventSystems_.push_back(e);
}

void UISystem::Unregister(EventSystem* e) {
    RemoveFrom(eventSystems_, e);
}

// A repeated call keeps the original place, and the order of this list is the order in which OnGUI
// runs.
void UISystem::Register(GUIBehaviour* g) {
    if (std::find(guiBehaviours_.begin(), guiBehaviours_.end(), g) == guiBehaviours_.end())
        guiBehaviours_.push_back(g);
}

void UISystem::Unregister(GUIBehaviour* g) {
    RemoveFrom(guiBehaviours_, g);
}

void UISystem::Register(GridLayoutGroup* g) {
    if (std::find(grids_.begin(), grids_.end(), g) == grids_.end()) grids_.push_back(g);
}
void UISystem::Unregister(GridLayoutGroup* g) {
    RemoveFrom(grids_, g);
}
void UISystem::Register(ContentSizeFitter* f) {
    if (std::find(fitters_.begin(), fitters_.end(), f) == fitters_.end()) fitters_.push_back(f);
}
void UISystem::Unregister(ContentSizeFitter* f) {
    RemoveFrom(fitters_, f);
}

// The latest registered wins; when it unregisters, the one before it takes over.
EventSystem* UISystem::currentEventSystem() const {
    return eventSystems_.empty() ? nullptr : eventSystems_.back();
}

// Climbs through the ancestors to the top of the tree, so a canvas several levels up counts as
// much as a direct parent.
bool UISystem::IsRootCanvas(const Canvas* c) const {
    // No enabled canvas above; the registered canvases are the enabled ones.
    for (const Transform* t = c->transform()->parent(); t; t = t->parent())
        for (const Canvas* other : canvases_)
            if (other->transform() == t && other->enabled()) return false;
    return true;
}

void UISystem::SortCanvases() {
    // Insertion sort: stable, and no allocation once the list has its size.
    sortedCanvases_.clear();
    for (Canvas* c : canvases_) {
        if (!IsRootCanvas(c)) continue;
        // Steps back past strictly larger orders alone, so equal ones keep their registration
        // order. With 0 and 5 in the list, another 0 passes the 5 and stops behind the first 0.
        auto at = sortedCanvases_.end();
        while (at != sortedCanvases_.begin() && (*(at - 1))->sortingOrder() > c->sortingOrder()) --at;
        sortedCanvases_.insert(at, c);
    }
}

// Takes the element without looking for duplicates. The entry is a Ref, which SyncQueued tests for
// null before use.
void UISystem::QueueSync(RectTransform& rt) {
    if (syncQueue_.capacity() == 0) syncQueue_.reserve(64);
    syncQueue_.push_back(Ref<RectTransform>(&rt));
}

// Unlike IsRootCanvas, the climb stops at the first ancestor that is not a UI element, even if a
// canvas lies above it.
bool UISystem::UnderRootCanvas(const RectTransform& rt) const {
    // Where a pass over the root canvases' trees reaches: up through UI elements only.
    for (const Transform* t = &rt; t && t->isRectTransform(); t = t->parent())
        for (const Canvas* c : sortedCanvases_)
            if (c->transform() == t) return true;
    return false;
}

void UISystem::SyncQueued() {
    // The size is read again on each turn, so an element queued while another is being placed is
    // handled in the same pass, and growth of the vector does no harm.
    for (size_t i = 0; i < syncQueue_.size(); ++i) {
        RectTransform* rt = syncQueue_[i].get();
        if (!rt) continue;
        // Cleared for skipped elements too, while their needsSync_ and needsTreeSync_ flags are
        // left as they were.
        rt->queued_ = false;
        // Outside the canvases nothing places it; a canvas or a parent it gets later will.
        if (!(rt->needsSync_ || rt->needsTreeSync_) || !UnderRootCanvas(*rt)) continue;
        // The tree sync is tested first, so it wins when both flags are set.
        if (rt->needsTreeSync_)
            rt->SyncTree();
        else
            rt->Sync();
    }
    syncQueue_.clear();
}

void UISystem::UpdateCanvases() {
    // Sorting orders and parents can change without a Register call, so the root list is rebuilt
    // on each pass.
    SortCanvases();
    const int w = world_.input().screenWidth();
    const int h = world_.input().screenHeight();
    // The size test notices a root that has gone. One root swapped for another leaves the size
    // equal, but the newcomer is found in the loop below.
    bool rootsChanged = placedRoots_.size() != sortedCanvases_.size();
    for (size_t i = 0; i < sortedCanvases_.size(); ++i) {
        Canvas* canvas = sortedCanvases_[i];
        RectTransform* rt = canvas->rectTransform();
        if (!rt) continue;
        if (canvas->renderMode() == RenderMode::ScreenSpaceOverlay) {
            const CanvasScaler* scaler = canvas->scaler();
            // An enabled scaler decides the scale; otherwise the canvas keeps the factor it has.
            const float scale = scaler && scaler->enabled() ? scaler->ScaleFor(w, h) : canvas->scaleFactor();
            canvas->SetScaleFactor(scale);
            rt->SetPivot(Vector2(0.5f, 0.5f));
            // Size times scale gives back the screen: 1920 pixels at scale 2 make a canvas 960
            // units wide.
            rt->SetSizeDelta(Vector2(static_cast<float>(w) / scale, static_cast<float>(h) / scale));
            // Written on a difference alone, so a canvas that already fits is not placed again.
            if (rt->localScale() != Vector3(scale, scale, 1.0f))
                rt->SetLocalScale(Vector3(scale, scale, 1.0f));
            if (rt->rotation() != Quaternion::identity()) rt->SetRotation(Quaternion::identity());
            const Vector3 centre(static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, 0.0f);
            if (rt->position() != centre) rt->SetPosition(centre);
        }
        const bool placed = std::any_of(placedRoots_.begin(), placedRoots_.end(),
                                        [canvas](const Ref<Canvas>& r) { return r.get() == canvas; });
        if (!placed) {
            rt->Refresh();  // a canvas new to the pass: its whole tree
            rootsChanged = true;
        }
    }
    // The list becomes exactly the current roots, so a canvas that left and later returns counts
    // as new and has its tree refreshed.
    if (rootsChanged) placedRoots_.assign(sortedCanvases_.begin(), sortedCanvases_.end());
    // Runs after the roots are fitted, so queued elements are placed against the final canvas
    // size.
    SyncQueued();
    // Sizes first (a fitted grid), then the cells inside them.
    for (size_t i = 0; i < fitters_.size(); ++i)
        if (fitters_[i]->isActiveAndEnabled()) fitters_[i]->SetLayout();
    for (size_t i = 0; i < grids_.size(); ++i)
        if (grids_[i]->isActiveAndEnabled()) grids_[i]->UpdateLayout();
}

GameObject* UISystem::Raycast(const Vector2& screenPoint) const {
    // Off the screen nothing can be touched, whatever has moved out there.
    const auto w = static_cast<float>(world_.input().screenWidth());
    const auto h = static_cast<float>(world_.input().screenHeight());
    // The borders count as inside: x equal to the width is still accepted.
    if (screenPoint.x < 0.0f || screenPoint.y < 0.0f || screenPoint.x > w || screenPoint.y > h)
        return nullptr;
    // Goes backwards through the drawing order, so the canvas painted last is asked first. The
    // list is the one from the latest sort.
    for (size_t i = sortedCanvases_.size(); i-- > 0;) {
        Canvas* canvas = sortedCanvases_[i];
        if (canvas->renderMode() != RenderMode::ScreenSpaceOverlay || !canvas->isActiveAndEnabled()) continue;
        if (GameObject* hit = HitTest(*canvas->transform(), screenPoint, true)) return hit;
    }
    return nullptr;
}

void UISystem::RunGUIPass() {
    // The labels of the previous pass go first, so the list holds one pass and does not grow from
    // frame to frame.
    guiLabels_.clear();
    inGUIPass_ = true;
    // An index loop, so an OnGUI that registers another behaviour may grow the list; the newcomer
    // then runs in this same pass.
    for (size_t i = 0; i < guiBehaviours_.size(); ++i) {
        GUIBehaviour* g = guiBehaviours_[i];
        if (g->isActiveAndEnabled()) g->OnGUI();
    }
    inGUIPass_ = false;
}

// The text is copied into a string because the label is read after the call, when the caller's
// characters may be gone.
void UISystem::AddGUILabel(const Rect& position, std::string_view text, const GUIStyle& style) {
    guiLabels_.push_back(GUILabel{position, std::string(text), style});
}

}  // namespace engine
