/*
 * Forwards presses and releases with their pointer ids and remembers in held_ which presses were
 * passed on. A release goes out only for a remembered id, whether it comes from the pointer or
 * from the control being switched off.
 */
#include "game/controls/PointerEventRelay.h"

#include <algorithm>

namespace game {

ENGINE_REGISTER(PointerEventRelay) {
    t.Field("onPointerDown", &PointerEventRelay::onPointerDown);
    t.Field("onPointerUp", &PointerEventRelay::onPointerUp);
    t.Field("onPointerClick", &PointerEventRelay::onPointerClick);
}

void PointerEventRelay::OnPointerDown(engine::PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    // One entry per pointer, so a repeated down of the same id still leads to a single release.
    if (std::find(held_.begin(), held_.end(), e.pointerId) == held_.end()) held_.push_back(e.pointerId);
    onPointerDown.Invoke(e.pointerId);
}

void PointerEventRelay::OnPointerUp(engine::PointerEventData& e) {
    Selectable::OnPointerUp(e);
    auto it = std::find(held_.begin(), held_.end(), e.pointerId);
    if (it == held_.end()) return;
    held_.erase(it);
    onPointerUp.Invoke(e.pointerId);
}

void PointerEventRelay::OnPointerClick(engine::PointerEventData&) {
    if (IsInteractable()) onPointerClick.Invoke();
}

void PointerEventRelay::OnDisable() {
    Selectable::OnDisable();
    // The list is emptied before the handlers run, so one that calls back into the relay neither
    // disturbs this loop nor causes a second release.
    auto held = std::move(held_);
    held_.clear();
    for (int id : held) onPointerUp.Invoke(id);
}

}  // namespace game
