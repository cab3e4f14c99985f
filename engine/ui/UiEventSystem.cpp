/*
 * Queues pointer, text and key input and turns it into calls on interface objects. ProcessQueue
 * takes entries in order: text and keys go to the open keyboard, pointer events to Handle, which
 * runs Down, Move or Up on data kept for each pointer id. These find their targets by raycasting
 * over the canvases' laid-out nodes. Changes just mark the layout dirty, and the next raycast
 * rebuilds it, so several changes cost one layout.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/DebugOverlay.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
template <class I, class F>
void Send(const Ref<GameObject>& target, F&& call) {
    if (I* h = ExecuteEvents::HandlerOn<I>(target.get())) call(*h);
}

// Walks from the object up to the root; one enabled filter that refuses the point, on the object
// or an ancestor, is enough to reject the hit.
bool FiltersPass(GameObject* o, Vector2 p) {
    for (GameObject* cur = o; cur;
         cur = cur->transform()->parent() ? cur->transform()->parent()->gameObject() : nullptr)
        for (auto& c : cur->components())
            if (auto* f = dynamic_cast<ICanvasRaycastFilter*>(c.get()); f && c->isActiveAndEnabled())
                if (!f->IsRaycastLocationValid(p, nullptr)) return false;
    return true;
}
}  // namespace

UiEventSystem& UiEventSystem::Of(World& world) { return world.AddSystem<UiEventSystem>(); }

void UiEventSystem::SubmitPointer(const PointerEvent& e) { queue_.push_back(e); }
void UiEventSystem::SubmitText(std::string_view t) { queue_.push_back(TextInput{std::string(t)}); }
void UiEventSystem::SubmitKey(UiKey k) { queue_.push_back(k); }

void UiEventSystem::SetScreenSize(Vector2 pixels) {
    // An empty size is ignored and the last good one stays in use.
    if (pixels.x <= 0 || pixels.y <= 0) return;
    screenSize_ = pixels;
    layoutDirty_ = true;
}

void UiEventSystem::OnInput() {
    DebugOverlay::Clear();
    layoutDirty_ = true;  // Update, routines and scene data changed things since the last frame
    ProcessQueue();
}

void UiEventSystem::OnSceneUnloading() {
    // Presses under way end here without pointer-up, click or end-drag calls; the selected widget
    // does get its OnDeselect.
    for (auto& [id, d] : pointers_) d = PointerEventData{};
    pointers_.clear();
    ClearSelection(true);
}

void UiEventSystem::ProcessQueue() {
    // A handler may call back into here. The inner call returns at once, and whatever was queued
    // meanwhile is taken by the outer loop.
    if (processing_) return;
    processing_ = true;
    while (!queue_.empty()) {
        Input in = std::move(queue_.front());
        queue_.pop_front();
        if (auto* p = std::get_if<PointerEvent>(&in)) {
            Handle(*p);
        } else if (auto* t = std::get_if<TextInput>(&in)) {
            if (keyboard_) keyboard_->Type(t->text);
        } else if (auto* k = std::get_if<UiKey>(&in)) {
            if (!keyboard_) continue;
            auto kb = keyboard_;  // the handlers may replace it
            switch (*k) {
                case UiKey::Backspace: kb->Backspace(); break;
                case UiKey::Return:
                    if (kb->options().multiline) kb->Type("\n");
                    else kb->Finish(KeyboardStatus::Done);
                    break;
                case UiKey::Escape: kb->Finish(KeyboardStatus::Canceled); break;
            }
        }
    }
    processing_ = false;
}

void UiEventSystem::RegisterCanvas(Canvas* c) {
    for (auto& r : canvases_)
        if (r.get() == c) return;
    canvases_.emplace_back(c);
    layoutDirty_ = true;
}

void UiEventSystem::UnregisterCanvas(Canvas* c) {
    std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.get() == c; });
    layoutDirty_ = true;
}

std::vector<Canvas*> UiEventSystem::CanvasesInDrawOrder() const {
    std::vector<Canvas*> out;
    for (auto& r : canvases_)
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // Canvases of equal order stay in the order they registered: A, B, C with orders 0, 5, 0 are
    // drawn A, C, B, so B is hit first.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UiEventSystem::LayoutAll() {
    for (Canvas* c : CanvasesInDrawOrder()) CanvasLayout::Layout(*c, screenSize_);
    layoutDirty_ = false;
}

void UiEventSystem::EnsureLayout() {
    if (layoutDirty_) LayoutAll();
}

// Lists hits from the topmost down by walking canvases and their nodes in reverse draw order. Node
// rectangles and clips come from the layout, which must be current first.
std::vector<UiRaycastHit> UiEventSystem::RaycastAll(Vector2 p) {
    EnsureLayout();
    std::vector<UiRaycastHit> hits;
    std::vector<Canvas*> canvases = CanvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const auto& nodes = (*it)->nodes();
        for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
            Graphic* g = n->graphic;
            if (!g || !g->raycastTarget || !n->blocksRaycasts || !g->isActiveAndEnabled()) continue;
            // A clipped node is hit only where its visible part lies.
            if (!n->rect->screenRect().Contains(p) || (n->clipped && !n->clip.Contains(p))) continue;
            if (!FiltersPass(g->gameObject(), p)) continue;
            hits.push_back({g->gameObject(), g, *it});
        }
    }
    return hits;
}

UiRaycastHit UiEventSystem::Raycast(Vector2 p) {
    auto hits = RaycastAll(p);
    return hits.empty() ? UiRaycastHit{} : hits.front();
}

// True while the pointer is held down after a press that landed on a graphic. Hovering or a press
// on empty space gives false.
bool UiEventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pressed && it->second.rawPointerPress;
}

const PointerEventData* UiEventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

Selectable* UiEventSystem::selected() const { return selected_.get(); }

void UiEventSystem::SetSelected(Selectable* s) {
    Selectable* old = selected_.get();
    if (old == s) return;
    // Stored before the callbacks, so OnDeselect already sees the new selection. If it selects
    // something else in turn, the check below skips the outdated OnSelect.
    selected_ = s;
    if (old) old->OnDeselect();
    if (s && selected_.get() == s) s->OnSelect();
}

void UiEventSystem::ClearSelection(bool notify) {
    Selectable* old = selected_.get();
    selected_ = nullptr;
    if (old && notify) old->OnDeselect();
}

void UiEventSystem::SetKeyboard(std::shared_ptr<TouchScreenKeyboard> k) {
    // The new keyboard is in place before the old one finishes. If the old one's onFinished calls
    // ReleaseKeyboard, it no longer matches and the host isn't told to hide the new keyboard.
    auto old = std::exchange(keyboard_, std::move(k));
    if (old && old != keyboard_) old->Finish(KeyboardStatus::LostFocus);
    if (keyboardHost_ && keyboard_) keyboardHost_->Show(*keyboard_);
}

void UiEventSystem::ReleaseKeyboard(TouchScreenKeyboard* k) {
    // A late release of a keyboard that was already replaced has no effect.
    if (!k || keyboard_.get() != k) return;
    keyboard_.reset();
    if (keyboardHost_) keyboardHost_->Hide();
}

void UiEventSystem::Handle(const PointerEvent& e) {
    PointerEventData& d = pointers_[e.pointerId];
    d.pointerId = e.pointerId;
    // A new press has no movement yet; measuring from the pointer's previous position would give a
    // false jump.
    d.delta = e.phase == PointerPhase::Down ? Vector2{} : e.position - d.position;
    d.position = e.position;
    switch (e.phase) {
        case PointerPhase::Down:
            if (d.pressed) Up(d, true);  // a lost release: end the old press first
            Down(d);
            break;
        case PointerPhase::Move:
            // Moves without a press send nothing.
            if (d.pressed) Move(d);
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            if (d.pressed) Up(d, e.phase == PointerPhase::Cancel);
            pointers_.erase(e.pointerId);
            break;
    }
}

// Sets up the press, then settles the selection, sends pointer-down and finally picks the drag
// target, so a widget is already selected when OnPointerDown reaches it.
void UiEventSystem::Down(PointerEventData& d) {
    const UiRaycastHit hit = Raycast(d.position);
    GameObject* go = hit.gameObject;
    d.pressed = true;
    d.pressPosition = d.position;
    d.eligibleForClick = true;
    d.dragging = false;
    // Reset before OnInitializePotentialDrag, where a handler such as Slider turns it off to drag
    // from the first move.
    d.useDragThreshold = true;
    d.pointerCurrentRaycast = go;
    d.rawPointerPress = go;

    // A press on something else ends the selection (an input field's edit).
    GameObject* selGo = ExecuteEvents::GetEventHandler<Selectable>(go);
    Selectable* sel = selGo ? ExecuteEvents::HandlerOn<Selectable>(selGo) : nullptr;
    // A press on a disabled widget clears the selection, like one on empty space.
    if (sel && !sel->IsInteractable()) sel = nullptr;
    if (sel != selected()) SetSelected(sel);

    GameObject* press = ExecuteEvents::GetEventHandler<IPointerDownHandler>(go);
    // Falls back to a click handler so that Up has a pressed object to compare with, even if it
    // takes no pointer-down.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go);
    d.pointerPress = press;
    if (press) Send<IPointerDownHandler>(d.pointerPress, [&](auto& h) { h.OnPointerDown(d); });
    // Looked up separately, so the drag target may be a different object from the pressed one.
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(go);
    if (d.pointerDrag) Send<IInitializePotentialDragHandler>(d.pointerDrag, [&](auto& h) { h.OnInitializePotentialDrag(d); });
    layoutDirty_ = true;
}

void UiEventSystem::Move(PointerEventData& d) {
    d.pointerCurrentRaycast = Raycast(d.position).gameObject;
    if (!d.pointerDrag) return;
    if (!d.dragging) {
        const float moved = (d.position - d.pressPosition).magnitude();
        // Distance is measured from the press point, not the last move. With a threshold of 10, an
        // offset of (6, 8) is exactly 10 and starts the drag.
        if (d.useDragThreshold && moved < dragThreshold) return;
        d.dragging = true;
        Send<IBeginDragHandler>(d.pointerDrag, [&](auto& h) { h.OnBeginDrag(d); });
        // A drag taken by something else than the pressed widget cancels that press.
        if (d.pointerPress && d.pointerPress.get() != d.pointerDrag.get()) {
            Send<IPointerUpHandler>(d.pointerPress, [&](auto& h) { h.OnPointerUp(d); });
            d.pointerPress = nullptr;
            d.eligibleForClick = false;
        }
    }
    // The move that starts a drag also sends its first OnDrag, right after OnBeginDrag.
    Send<IDragHandler>(d.pointerDrag, [&](auto& h) { h.OnDrag(d); });
    layoutDirty_ = true;
}

// Sends pointer-up, then the click, then end-drag. A cancelled press gets the first and last of
// these but no click.
void UiEventSystem::Up(PointerEventData& d, bool cancel) {
    GameObject* go = Raycast(d.position).gameObject;
    d.pointerCurrentRaycast = go;
    // Kept apart from d so the click test still has the pressed object if a handler changes d.
    Ref<GameObject> press = d.pointerPress;
    if (press) Send<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go);
    // A click needs the release to resolve to the same object as the press. Dragging within that
    // object doesn't prevent it, as Move clears eligibleForClick just when another object takes
    // the drag.
    if (!cancel && press && press.get() == clickHandler && d.eligibleForClick)
        Send<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(d); });
    if (d.pointerDrag && d.dragging) Send<IEndDragHandler>(d.pointerDrag, [&](auto& h) { h.OnEndDrag(d); });
    // Cleared after the calls above, so the handlers still see the press and drag they are ending.
    d.pressed = false;
    d.dragging = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.eligibleForClick = false;
    layoutDirty_ = true;
}

}  // namespace engine
