/*
 * Tracks presses and decides whether a widget may respond, then picks its tint from both. Presses
 * are counted by the pointer handlers, while RefreshTint applies the colour later, so a state
 * change shows at the next refresh.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

ENGINE_REGISTER(Selectable) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("transition", &Selectable::transition);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("normalColor", &Selectable::normalColor);
    t.Field("pressedColor", &Selectable::pressedColor);
    t.Field("disabledColor", &Selectable::disabledColor);
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (Transform* t = transform(); t; t = t->parent()) {
        bool stop = false;
        for (auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            if (!g->interactable) return false;
            // The flag takes effect only after all components on this object are checked, so a
            // second group here can still refuse.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() { pressCount_ = 0; }

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) ++pressCount_;
}

void Selectable::OnPointerUp(PointerEventData&) {
    // A press made while not interactable was never counted, and OnDisable clears the count, so a
    // release may find it at zero.
    if (pressCount_ > 0) --pressCount_;
}

void Selectable::RefreshTint(bool groupsAllowInteraction) {
    Graphic* g = targetGraphic.get();
    if (!g || transition != SelectableTransition::ColorTint) return;
    // Disabled wins over pressed. The caller supplies the groups' verdict, which spares a walk up
    // the parents here.
    if (!interactable || !groupsAllowInteraction) g->SetTint(disabledColor);
    else if (pressCount_ > 0) g->SetTint(pressedColor);
    else g->SetTint(normalColor);
}

}  // namespace engine
